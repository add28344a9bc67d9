#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderers.h"

namespace fs {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel, uView, uProj;
uniform mat3 uNormal;
out vec3 vNormal; out vec2 vUV; out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = uNormal * aNormal;
  vUV = aUV;
  gl_Position = uProj * uView * world;
}
)";

const char* kFragment = R"(
in vec3 vNormal; in vec2 vUV; in vec3 vWorld;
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
  vec4 base = uColor;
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
  float spec = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, uGlossiness)) * mix(0.04, 0.6, uMetallic) * step(0.0, diffuse);
  vec3 rgb = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * spec;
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
    GLint wrap = tex->wrapMode == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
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
}

GlRenderer::~GlRenderer() {
  for (auto& [_, g] : _impl->meshes) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  for (auto& [_, g] : _impl->textures) glDeleteTextures(1, &g.id);
  for (Program* p : {&_impl->lit, &_impl->unlit, &_impl->camo}) glDeleteProgram(p->id);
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
    MeshRenderer* r;
    float distance;
  };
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
    for (MeshRenderer* r : MeshRenderer::all()) {
      if (!r->mesh || !(view.cullingMask & (1u << r->sceneObject().layer()))) continue;
      ShaderKind k = r->sharedMaterial ? r->sharedMaterial->shader : ShaderKind::Lit;
      float d = (r->transform().position() - camPos).sqrMagnitude();
      (k == ShaderKind::Transparent || k == ShaderKind::Sprite ? blended : opaque).push_back({r, d});
    }
    std::sort(blended.begin(), blended.end(), [](auto& a, auto& b) { return a.distance > b.distance; });

    auto draw = [&](MeshRenderer* r) {
      static const Material kDefault;
      const Material& mat = r->sharedMaterial ? *r->sharedMaterial : kDefault;
      Program& p = mat.shader == ShaderKind::Camo ? im.camo
                   : (mat.shader == ShaderKind::Unlit || mat.shader == ShaderKind::Sprite) ? im.unlit
                                                                                          : im.lit;
      glUseProgram(p.id);
      glm::mat4 model = ToGlm(r->transform().localToWorldMatrix());
      glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
      glUniformMatrix4fv(p.U("uModel"), 1, GL_FALSE, glm::value_ptr(model));
      glUniformMatrix4fv(p.U("uView"), 1, GL_FALSE, glm::value_ptr(viewM));
      glUniformMatrix4fv(p.U("uProj"), 1, GL_FALSE, glm::value_ptr(proj));
      glUniformMatrix3fv(p.U("uNormal"), 1, GL_FALSE, glm::value_ptr(normal));
      Color c = mat.color();
      glUniform4f(p.U("uColor"), c.r, c.g, c.b, c.a);
      glUniform3f(p.U("uLightDir"), lightDir.x, lightDir.y, lightDir.z);
      glUniform3f(p.U("uLightColor"), lightColor.r, lightColor.g, lightColor.b);
      glUniform3f(p.U("uAmbient"), ambient.r, ambient.g, ambient.b);
      glUniform3f(p.U("uCameraPos"), camPos.x, camPos.y, camPos.z);
      glUniform1f(p.U("uGlossiness"), mat.GetFloat("_Glossiness"));
      glUniform1f(p.U("uMetallic"), mat.GetFloat("_Metallic"));
      auto tex = mat.mainTexture();
      glUniform1i(p.U("uHasMainTex"), tex ? 1 : 0);
      if (tex) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, im.Upload(tex));
        glUniform1i(p.U("uMainTex"), 0);
      }
      if (mat.shader == ShaderKind::Camo) {
        auto pattern = mat.GetTexture("_CamoPatternMap");
        glUniform1i(p.U("uHasPattern"), pattern ? 1 : 0);
        if (pattern) {
          glActiveTexture(GL_TEXTURE1);
          glBindTexture(GL_TEXTURE_2D, im.Upload(pattern));
          glUniform1i(p.U("uPattern"), 1);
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
      glBindVertexArray(im.Upload(r->mesh));
      glDrawElements(GL_TRIANGLES, im.meshes[r->mesh.get()].count, GL_UNSIGNED_INT, nullptr);
      ++_stats.drawCalls;
    };

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (auto& it : opaque) draw(it.r);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (auto& it : blended) draw(it.r);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  im.PurgeExpired();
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
