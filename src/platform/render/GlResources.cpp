/*
 * Mirrors meshes, textures and render targets onto the GPU in maps keyed by the source's address.
 * An address can be reused after its object dies, so entries also hold a weak_ptr, which the
 * filling lookups compare before reusing an entry; a version number then tells whether mesh or
 * texture data must be sent again. Vertex arrays point into one shared instance buffer, so
 * Upload() and SetInstances() both come before DrawMesh(). GL calls here, the destructor's
 * included, need a current context.
 */
#include "platform/render/GlResources.h"

#include <algorithm>

#include "platform/render/GlShaders.h"
#include "platform/render/GlVolumes.h"
#include "platform/render/RenderTexture.h"

namespace fs::gl {

GlResources::GlResources() { glGenBuffers(1, &_instanceBuffer); }

GlResources::~GlResources() {
  for (auto& [_, g] : _meshes) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  for (auto& [_, g] : _textures) glDeleteTextures(1, &g.id);
  glDeleteBuffers(1, &_instanceBuffer);
}

// Replaces the whole store under the same buffer name, so vertex arrays set up earlier read the
// new data without being touched. Ten instances of 29 floats make 1160 bytes.
void GlResources::SetInstances(const std::vector<float>& data) {
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
}

// Unlike Target(), this adds no entry: null means the map holds none for that address.
GpuTarget* GlResources::FindTarget(const Texture2D* renderTexture) {
  auto it = _targets.find(renderTexture);
  return it == _targets.end() ? nullptr : &it->second;
}

// A quad the sprite's size in world units (pixels / pixelsPerUnit), its pivot at the origin, its
// UVs cut from the texture.
const std::shared_ptr<Mesh>& GlResources::QuadFor(const std::shared_ptr<const Sprite>& s) {
  SpriteQuad& q = _spriteQuads[s.get()];
  // Reuse goes by the sprite's identity, not by its field values.
  if (q.source.lock() == s && q.mesh) return q.mesh;
  q.source = s;
  float w = s->rectSize.x / s->pixelsPerUnit, h = s->rectSize.y / s->pixelsPerUnit;
  q.mesh = MeshFactory::Quad(w, h);
  // Counts on a quad centred on the origin: with w = 2 and pivot.x = 0 the shift is 1, so x runs
  // from 0 to 2.
  Vector3 shift{(0.5f - s->pivot.x) * w, (0.5f - s->pivot.y) * h, 0};
  float tw = static_cast<float>(s->texture->width()), th = static_cast<float>(s->texture->height());
  for (size_t i = 0; i < q.mesh->vertices.size(); ++i) {
    q.mesh->vertices[i] += shift;
    Vector2 uv = q.mesh->uv[i];
    // Maps the quad's 0...1 onto the rectangle: rectMin.x 32 and width 64 in a 256-pixel texture
    // give 0.125 to 0.375.
    q.mesh->uv[i] = {(s->rectMin.x + uv.x * s->rectSize.x) / tw, (s->rectMin.y + uv.y * s->rectSize.y) / th};
  }
  q.mesh->MarkChanged();
  return q.mesh;
}

GpuMesh& GlResources::Upload(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& g = _meshes[mesh.get()];
  // A new entry also lands here, its empty weak_ptr locking to null; its vao is 0, so nothing is
  // deleted.
  if (g.source.lock() != mesh) {  // a new mesh at a recycled address
    if (g.vao) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
    }
    g = GpuMesh{};
    g.source = mesh;
  }
  // A fresh entry holds version 0, so a mesh must carry another version to be uploaded.
  if (g.version == mesh->version()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  std::vector<float> data;
  data.reserve(mesh->vertices.size() * 8);
  Box bounds;
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    Vector3 p = mesh->vertices[i];
    // Normals and UVs may be shorter than the vertices; the gaps are filled so that each vertex
    // still takes 8 floats.
    Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3::up();
    Vector2 t = i < mesh->uv.size() ? mesh->uv[i] : Vector2{};
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    bounds.Add({p.x, p.y, p.z});
  }
  g.boundsMin = bounds.empty() ? glm::vec3(0) : bounds.min;
  g.boundsMax = bounds.empty() ? glm::vec3(0) : bounds.max;
  // The vertex array is bound first because it records the index buffer binding and the attribute
  // pointers made below.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  std::vector<uint32_t> indices;
  g.lods = BuildLods(*mesh, indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(gl::kPosition);
  glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(gl::kNormal);
  glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(gl::kUV);
  glVertexAttribPointer(gl::kUV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  // Instance attributes come from the one shared instance buffer.
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  const GLsizei istride = kInstanceFloats * sizeof(float);
  // glVertexAttribPointer captures the buffer bound at that moment, so the instance buffer must be
  // bound by now. Divisor 1 advances the attribute once per instance, not per vertex.
  auto instanceAttr = [&](GLuint loc, GLint size, int offsetFloats) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetFloats * sizeof(float)));
    glVertexAttribDivisor(loc, 1);
  };
  // A mat4 fills four consecutive locations of four floats: 0-15 here, then the normal matrix at
  // 16-24 and the tint at 25-28, which adds up to kInstanceFloats.
  for (GLuint c = 0; c < 4; ++c) instanceAttr(gl::kModel + c, 4, static_cast<int>(c) * 4);
  for (GLuint c = 0; c < 3; ++c) instanceAttr(gl::kNormalMatrix + c, 3, 16 + static_cast<int>(c) * 3);
  instanceAttr(gl::kTint, 4, 25);
  g.version = mesh->version();
  ++meshUploads;
  return g;
}

GpuTarget& GlResources::Target(const std::shared_ptr<Texture2D>& rt) {
  GpuTarget& t = _targets[rt.get()];
  if (t.source.lock() != rt) {  // a new target at a recycled address
    t = GpuTarget{};
    t.source = rt;
  }
  // Runs on each call, so the framebuffer is told of a size that changed since the last one.
  t.resolved->Ensure(rt->width(), rt->height());
  return t;
}

// May bind the texture on the active unit while uploading, but returns early without binding when
// current, so callers must bind the returned name themselves.
GLuint GlResources::Upload(const std::shared_ptr<Texture2D>& tex) {
  if (dynamic_cast<const RenderTexture*>(tex.get())) return Target(tex).resolved->texture();
  GpuTexture& g = _textures[tex.get()];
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
  bool point = tex->filterMode == FilterMode::Point;
  GLint magFilter = point ? GL_NEAREST : GL_LINEAR;
  GLint minFilter = point ? GL_NEAREST : GL_LINEAR;
  // Mipmaps come after level 0, their source. Without them the minifying filter must stay a plain
  // one, or the texture would be incomplete.
  if (tex->mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    minFilter = point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  }
  GLint wrap = tex->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.version = tex->version();
  ++textureUploads;
  return g.id;
}

void GlResources::PurgeExpired() {
  for (auto it = _meshes.begin(); it != _meshes.end();) {
    if (it->second.source.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = _meshes.erase(it);
    } else {
      ++it;
    }
  }
  // Dropping a quad releases its mesh after the mesh loop has run, so that mesh's GPU copy goes at
  // the next purge.
  std::erase_if(_spriteQuads, [](auto& kv) { return kv.second.source.expired(); });
  std::erase_if(_targets, [](auto& kv) { return kv.second.source.expired(); });
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

// Clamps to the coarsest level: with 3 levels, lod 5 draws level 2. The mesh needs at least one
// level, since size() - 1 wraps on an empty list. The returned level tells the caller how many
// indices were drawn.
const MeshLod& DrawMesh(const GpuMesh& g, size_t lod, size_t instances) {
  const MeshLod& l = g.lods[std::min(lod, g.lods.size() - 1)];
  glBindVertexArray(g.vao);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(l.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(l.firstIndex) * sizeof(uint32_t)),
                          static_cast<GLsizei>(instances));
  return l;
}

}  // namespace fs::gl
