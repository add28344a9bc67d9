#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <map>
#include <tuple>
#include <stdexcept>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/Renderers.h"

namespace fs {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
// Per instance: model matrix, normal matrix, tint.
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iTint;
uniform mat4 uView, uProj;
out vec3 vNormal; out vec2 vUV; out vec3 vWorld; out vec4 vTint;
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUV = aUV;
  vTint = iTint;
  gl_Position = uProj * uView * world;
}
)";

const char* kFragment = R"(
in vec3 vNormal; in vec2 vUV; in vec3 vWorld; in vec4 vTint;
out vec4 outColor;
uniform vec4 uColor;
uniform sampler2D uMainTex; uniform bool uHasMainTex;
uniform vec3 uLightDir; uniform vec3 uLightColor; uniform vec3 uAmbient; uniform vec3 uCameraPos;
uniform float uGlossiness; uniform float uMetallic;
#ifdef CAMO
uniform sampler2D uPattern; uniform bool uHasPattern;
uniform vec4 uBlackTint, uRedTint, uGreenTint, uBlueTint;
#endif
void main() {
  vec4 base = uColor * vTint;
  if (uHasMainTex) base *= texture(uMainTex, vUV);
#ifdef CAMO
  if (uHasPattern) {
    vec3 m = texture(uPattern, vUV).rgb;
    float k = clamp(1.0 - m.r - m.g - m.b, 0.0, 1.0);
    base *= uBlackTint * k + uRedTint * m.r + uGreenTint * m.g + uBlueTint * m.b;
  }
#endif
#ifdef LIT
  vec3 n = normalize(vNormal);
  vec3 l = -normalize(uLightDir);
  float diffuse = max(dot(n, l), 0.0);
  vec3 v = normalize(uCameraPos - vWorld);
  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, uGlossiness)) * mix(0.04, 0.6, uMetallic) * step(0.0, diffuse);
  vec3 rgb = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular;
  outColor = vec4(rgb, base.a);
#else
  outColor = base;
#endif
}
)";

GLuint Compile(GLenum type, const std::string& src) {
  GLuint s = glCreateShader(type);
  const char* c = src.c_str();
  glShaderSource(s, 1, &c, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader compile failed: ") + log);
  }
  return s;
}

struct Program {
  GLuint id = 0;
  std::map<std::string, GLint> uniforms;
  GLint U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    return uniforms[name] = glGetUniformLocation(id, name);
  }
};

Program Link(const std::string& defines) {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertex);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, "#version 330 core\n" + defines + kFragment);
  Program p;
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("shader link failed: ") + log);
  }
  return p;
}

struct GpuMesh {
  std::weak_ptr<Mesh> source;
  uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

constexpr int kInstanceFloats = 16 + 9 + 4;

struct GpuTexture {
  std::weak_ptr<Texture2D> source;
  uint64_t version = 0;
  GLuint id = 0;
};

glm::mat4 ToGlm(const Matrix4x4& m) { return glm::make_mat4(m.m.data()); }

}  // namespace

struct GlRenderer::Impl {
  Program lit, unlit, camo;
  std::map<const Mesh*, GpuMesh> meshes;
  std::map<const Texture2D*, GpuTexture> textures;
  RenderStats* stats = nullptr;
  GLuint instanceBuffer = 0;
  std::shared_ptr<Mesh> unitQuad = MeshFactory::Quad(1, 1);
  std::shared_ptr<Texture2D> softParticle = TextureLibrary::Find("particle/soft");
  std::vector<float> instanceData;
  struct SpriteQuad {
    std::weak_ptr<const Sprite> source;
    std::shared_ptr<Mesh> mesh;
  };
  std::map<const Sprite*, SpriteQuad> spriteQuads;

  // A quad the sprite's size in world units (pixels / pixelsPerUnit), its pivot at the origin, its
  // UVs cut from the texture.
  const std::shared_ptr<Mesh>& QuadFor(const std::shared_ptr<const Sprite>& s) {
    SpriteQuad& q = spriteQuads[s.get()];
    if (q.source.lock() == s && q.mesh) return q.mesh;
    q.source = s;
    float w = s->rectSize.x / s->pixelsPerUnit, h = s->rectSize.y / s->pixelsPerUnit;
    q.mesh = MeshFactory::Quad(w, h);
    Vector3 shift{(0.5f - s->pivot.x) * w, (0.5f - s->pivot.y) * h, 0};
    float tw = static_cast<float>(s->texture->width()), th = static_cast<float>(s->texture->height());
    for (size_t i = 0; i < q.mesh->vertices.size(); ++i) {
      q.mesh->vertices[i] += shift;
      Vector2 uv = q.mesh->uv[i];
      q.mesh->uv[i] = {(s->rectMin.x + uv.x * s->rectSize.x) / tw, (s->rectMin.y + uv.y * s->rectSize.y) / th};
    }
    q.mesh->MarkChanged();
    return q.mesh;
  }

  GLuint Upload(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& g = meshes[mesh.get()];
    if (g.source.lock() != mesh) {  // a new mesh at a recycled address
      if (g.vao) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
      }
      g = GpuMesh{};
      g.source = mesh;
    }
    if (g.version == mesh->version()) return g.vao;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    std::vector<float> data;
    data.reserve(mesh->vertices.size() * 8);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
      Vector3 p = mesh->vertices[i];
      Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3::up();
      Vector2 t = i < mesh->uv.size() ? mesh->uv[i] : Vector2{};
      data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->triangles.size() * sizeof(uint32_t)),
                 mesh->triangles.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Instance attributes come from the one shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei istride = kInstanceFloats * sizeof(float);
    auto instanceAttr = [&](GLuint loc, GLint size, int offsetFloats) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetFloats * sizeof(float)));
      glVertexAttribDivisor(loc, 1);
    };
    for (GLuint c = 0; c < 4; ++c) instanceAttr(3 + c, 4, static_cast<int>(c) * 4);
    for (GLuint c = 0; c < 3; ++c) instanceAttr(7 + c, 3, 16 + static_cast<int>(c) * 3);
    instanceAttr(10, 4, 25);
    g.count = static_cast<GLsizei>(mesh->triangles.size());
    g.version = mesh->version();
    ++stats->meshUploads;
    return g.vao;
  }

  GLuint Upload(const std::shared_ptr<Texture2D>& tex) {
    GpuTexture& g = textures[tex.get()];
    if (g.source.lock() != tex) {
      if (g.id) glDeleteTextures(1, &g.id);
      g = GpuTexture{};
      g.source = tex;
    }
    if (g.version == tex->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->rawRGBA().data());
    GLint filter = tex->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = tex->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = tex->version();
    ++stats->textureUploads;
    return g.id;
  }

  void PurgeExpired() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.source.expired()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    std::erase_if(spriteQuads, [](auto& kv) { return kv.second.source.expired(); });
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.source.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }
};

GlRenderer::GlRenderer() : _impl(std::make_unique<Impl>()) {
  _impl->lit = Link("#define LIT\n");
  _impl->unlit = Link("");
  _impl->camo = Link("#define LIT\n#define CAMO\n");
  _impl->stats = &_stats;
  glGenBuffers(1, &_impl->instanceBuffer);
}

GlRenderer::~GlRenderer() {
  for (auto& [_, g] : _impl->meshes) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  for (auto& [_, g] : _impl->textures) glDeleteTextures(1, &g.id);
  for (Program* p : {&_impl->lit, &_impl->unlit, &_impl->camo}) glDeleteProgram(p->id);
  glDeleteBuffers(1, &_impl->instanceBuffer);
}

void GlRenderer::Render(std::vector<RenderView> views, int screenWidth, int screenHeight) {
  _stats = {};
  std::stable_sort(views.begin(), views.end(), [](auto& a, auto& b) { return a.depth < b.depth; });
  Impl& im = *_impl;
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // left-handed world: front faces wind clockwise on screen

  Light* light = Light::main();
  Vector3 lightDir = light ? light->transform().forward() : Vector3{0.3f, -1, 0.5f}.normalized();
  Color lightColor = light ? light->color * light->intensity : Color::white();
  if (light && !light->sceneObject().activeInHierarchy()) lightColor = Color::black();
  Color ambient = RenderSettings::ambientLight;

  struct Item {
    glm::mat4 model;
    const std::shared_ptr<Mesh>* mesh;
    const Material* material;
    Color tint;  // sprite renderers and particles multiply their colour in
    float distance;
  };
  auto modelOf = [](const Transform& t, bool flipX = false, bool flipY = false) {
    glm::mat4 m = ToGlm(t.localToWorldMatrix());
    if (flipX || flipY) m = glm::scale(m, glm::vec3(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f, 1.0f));
    return m;
  };
  static const Material kDefaultMaterial;  // for renderers without a material
  for (const RenderView& view : views) {
    int vx = static_cast<int>(view.viewport[0] * static_cast<float>(screenWidth));
    int vy = static_cast<int>(view.viewport[1] * static_cast<float>(screenHeight));
    int vw = std::max(1, static_cast<int>(view.viewport[2] * static_cast<float>(screenWidth)));
    int vh = std::max(1, static_cast<int>(view.viewport[3] * static_cast<float>(screenHeight)));
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    if (view.clearColor) {
      glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    glm::mat4 viewM = ToGlm(view.worldToCamera);
    glm::mat4 proj = ToGlm(view.Projection(static_cast<float>(vw) / static_cast<float>(vh)));
    glm::mat4 camToWorld = glm::inverse(viewM);
    Vector3 camPos{camToWorld[3][0], camToWorld[3][1], camToWorld[3][2]};

    std::vector<Item> opaque, blended;
    std::vector<Material> spriteMaterials;
    spriteMaterials.reserve(SpriteRenderer::all().size());
    auto visible = [&](Component* c) { return (view.cullingMask & (1u << c->sceneObject().layer())) != 0; };
    for (MeshRenderer* r : MeshRenderer::all()) {
      if (!r->mesh || !visible(r)) continue;
      const Material* m = r->sharedMaterial ? r->sharedMaterial.get() : &kDefaultMaterial;
      float d = (r->transform().position() - camPos).sqrMagnitude();
      bool blend = m->shader == ShaderKind::Transparent || m->shader == ShaderKind::Sprite;
      (blend ? blended : opaque).push_back({modelOf(r->transform()), &r->mesh, m, Color::white(), d});
    }
    for (SpriteRenderer* s : SpriteRenderer::all()) {
      if (!s->sprite || !s->sprite->texture || !visible(s)) continue;
      Material& m = spriteMaterials.emplace_back(ShaderKind::Sprite, "sprite");
      m.SetMainTexture(s->sprite->texture);
      float d = (s->transform().position() - camPos).sqrMagnitude();
      blended.push_back({modelOf(s->transform(), s->flipX, s->flipY), &im.QuadFor(s->sprite), &m, s->color, d});
    }
    // Particles: one quad each, facing the camera (or stretched along their motion), drawn after
    // everything else in one call per system.
    std::vector<Item> particles;
    glm::mat3 camRot = glm::mat3(camToWorld);
    Material particleMaterial(ShaderKind::Sprite, "particle");
    particleMaterial.SetMainTexture(im.softParticle);
    std::vector<std::pair<size_t, size_t>> particleRuns;
    for (ParticleSystem* ps : ParticleSystem::all()) {
      if (ps->particles().empty() || !visible(ps)) continue;
      size_t start = particles.size();
      const bool local = ps->main.simulationSpace == ParticleSimulationSpace::Local;
      const Matrix4x4& toWorld = ps->transform().localToWorldMatrix();
      for (const Particle& pt : ps->particles()) {
        Vector3 pos = local ? toWorld.MultiplyPoint3x4(pt.position) : pt.position;
        Vector3 vel = local ? toWorld.MultiplyVector(pt.velocity) : pt.velocity;
        glm::mat4 m(1.0f);
        glm::vec3 toCam = glm::normalize(glm::vec3(camPos.x - pos.x, camPos.y - pos.y, camPos.z - pos.z) + 1e-6f);
        if (ps->renderer.renderMode == ParticleRenderMode::Stretch && vel.sqrMagnitude() > 1e-8f) {
          glm::vec3 up = glm::normalize(glm::vec3(vel.x, vel.y, vel.z));
          glm::vec3 side = glm::cross(up, toCam);
          if (glm::dot(side, side) < 1e-10f) side = camRot[0];
          side = glm::normalize(side);
          glm::vec3 face = glm::cross(side, up);
          float length = pt.size * ps->renderer.lengthScale + vel.magnitude() * ps->renderer.velocityScale;
          m[0] = glm::vec4(side * pt.size, 0);
          m[1] = glm::vec4(up * length, 0);
          m[2] = glm::vec4(face, 0);
        } else {
          m[0] = glm::vec4(camRot[0] * pt.size, 0);
          m[1] = glm::vec4(camRot[1] * pt.size, 0);
          m[2] = glm::vec4(camRot[2], 0);
        }
        m[3] = glm::vec4(pos.x, pos.y, pos.z, 1);
        particles.push_back({m, &im.unitQuad, &particleMaterial, pt.color, 0});
      }
      particleRuns.push_back({start, particles.size() - start});
    }
    std::sort(blended.begin(), blended.end(), [](auto& a, auto& b) { return a.distance > b.distance; });

    // Per-view values go to each program once, when the view first uses it.
    Program* current = nullptr;
    std::vector<Program*> prepared;
    auto use = [&](Program& p) {
      if (current == &p) return;
      current = &p;
      glUseProgram(p.id);
      if (std::find(prepared.begin(), prepared.end(), &p) != prepared.end()) return;
      prepared.push_back(&p);
      glUniformMatrix4fv(p.U("uView"), 1, GL_FALSE, glm::value_ptr(viewM));
      glUniformMatrix4fv(p.U("uProj"), 1, GL_FALSE, glm::value_ptr(proj));
      glUniform3f(p.U("uLightDir"), lightDir.x, lightDir.y, lightDir.z);
      glUniform3f(p.U("uLightColor"), lightColor.r, lightColor.g, lightColor.b);
      glUniform3f(p.U("uAmbient"), ambient.r, ambient.g, ambient.b);
      glUniform3f(p.U("uCameraPos"), camPos.x, camPos.y, camPos.z);
      glUniform1i(p.U("uMainTex"), 0);
      glUniform1i(p.U("uPattern"), 1);
    };

    // Draws `count` items sharing one mesh and one material in a single instanced call.
    auto draw = [&](const Item* items, size_t count) {
      const Item& item = items[0];
      const Material& mat = *item.material;
      Program& p = mat.shader == ShaderKind::Camo ? im.camo
                   : (mat.shader == ShaderKind::Unlit || mat.shader == ShaderKind::Sprite) ? im.unlit
                                                                                          : im.lit;
      use(p);
      auto& data = im.instanceData;
      data.clear();
      for (size_t i = 0; i < count; ++i) {
        const Item& it = items[i];
        const glm::mat4& model = it.model;
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        const float* m = glm::value_ptr(model);
        const float* n = glm::value_ptr(normal);
        data.insert(data.end(), m, m + 16);
        data.insert(data.end(), n, n + 9);
        data.insert(data.end(), {it.tint.r, it.tint.g, it.tint.b, it.tint.a});
      }
      glBindBuffer(GL_ARRAY_BUFFER, im.instanceBuffer);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
      Color c = mat.color();
      glUniform4f(p.U("uColor"), c.r, c.g, c.b, c.a);
      glUniform1f(p.U("uGlossiness"), mat.GetFloat("_Glossiness"));
      glUniform1f(p.U("uMetallic"), mat.GetFloat("_Metallic"));
      auto tex = mat.mainTexture();
      glUniform1i(p.U("uHasMainTex"), tex ? 1 : 0);
      if (tex) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, im.Upload(tex));
      }
      if (mat.shader == ShaderKind::Camo) {
        auto pattern = mat.GetTexture("_CamoPatternMap");
        glUniform1i(p.U("uHasPattern"), pattern ? 1 : 0);
        if (pattern) {
          glActiveTexture(GL_TEXTURE1);
          glBindTexture(GL_TEXTURE_2D, im.Upload(pattern));
        }
        auto tint = [&](const char* uniform, const char* property) {
          Color t = mat.GetColor(property);
          glUniform4f(p.U(uniform), t.r, t.g, t.b, t.a);
        };
        tint("uBlackTint", "_CamoBlackTint");
        tint("uRedTint", "_CamoRedTint");
        tint("uGreenTint", "_CamoGreenTint");
        tint("uBlueTint", "_CamoBlueTint");
      }
      glBindVertexArray(im.Upload(*item.mesh));
      glDrawElementsInstanced(GL_TRIANGLES, im.meshes[item.mesh->get()].count, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(count));
      ++_stats.drawCalls;
    };

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Opaque objects sharing a material and a mesh go in one call.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
      return std::tie(a.material, *a.mesh) < std::tie(b.material, *b.mesh);
    });
    for (size_t i = 0; i < opaque.size();) {
      size_t j = i + 1;
      while (j < opaque.size() && opaque[j].material == opaque[i].material && *opaque[j].mesh == *opaque[i].mesh) ++j;
      draw(&opaque[i], j - i);
      i = j;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // sprites may be flipped by a negative scale
    for (auto& it : blended) draw(&it, 1);  // far to near, one by one
    for (auto [start, count] : particleRuns) draw(&particles[start], count);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  im.PurgeExpired();
}

void* GlRenderer::TextureHandle(const std::shared_ptr<Texture2D>& texture) {
  if (!texture) return nullptr;
  return reinterpret_cast<void*>(static_cast<uintptr_t>(_impl->Upload(texture)));
}

std::shared_ptr<Texture2D> GlRenderer::ReadPixels(int width, int height) const {
  auto tex = std::make_shared<Texture2D>(width, height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, tex->rawRGBA().data());  // bottom row first
  tex->Apply();
  return tex;
}

}  // namespace fs
