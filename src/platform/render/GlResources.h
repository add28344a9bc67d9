// The GPU copies of meshes (with their levels of detail), textures and render targets, made when
// first drawn, made again when their source's version changes, and dropped once the source is gone;
// the one per-instance buffer every instanced draw fills; sprite quads cut to their rectangles.
#pragma once

#include <epoxy/gl.h>

#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <vector>

#include "platform/render/GlTargets.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshLod.h"
#include "platform/render/Texture.h"

namespace fs::gl {

// Per instance: the model matrix, the normal matrix and a tint.
constexpr int kInstanceFloats = 16 + 9 + 4;

struct GpuMesh {
  std::weak_ptr<Mesh> source;
  uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::vector<MeshLod> lods;  // index ranges of the levels of detail, the full mesh first
  glm::vec3 boundsMin{0}, boundsMax{0};
};

struct GpuTexture {
  std::weak_ptr<Texture2D> source;
  uint64_t version = 0;
  GLuint id = 0;
};

struct GpuTarget {
  std::weak_ptr<Texture2D> source;
  std::unique_ptr<gl::GlFramebuffer> resolved = std::make_unique<gl::GlFramebuffer>(gl::GlFramebuffer::Kind::ColorTexture);
  std::unique_ptr<gl::GlFramebuffer> multisampled = std::make_unique<gl::GlFramebuffer>(gl::GlFramebuffer::Kind::Multisampled);
  bool drawn = false;
};

class GlResources {
 public:
  GlResources();
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh);
  // The GL name of a texture; for a render texture, its target's colour texture.
  GLuint Upload(const std::shared_ptr<Texture2D>& texture);
  GpuTarget& Target(const std::shared_ptr<Texture2D>& renderTexture);
  GpuTarget* FindTarget(const Texture2D* renderTexture);
  // A quad the sprite's size in world units (pixels / pixelsPerUnit), its pivot at the origin, its
  // UVs cut from the texture.
  const std::shared_ptr<Mesh>& QuadFor(const std::shared_ptr<const Sprite>& sprite);
  // Fills the instance buffer that every mesh's vertex array reads its per-instance attributes from.
  void SetInstances(const std::vector<float>& data);
  void PurgeExpired();

  int meshUploads = 0, textureUploads = 0;  // counted until the renderer resets them

 private:
  struct SpriteQuad {
    std::weak_ptr<const Sprite> source;
    std::shared_ptr<Mesh> mesh;
  };
  GLuint _instanceBuffer = 0;
  std::map<const Mesh*, GpuMesh> _meshes;
  std::map<const Texture2D*, GpuTexture> _textures;
  std::map<const Texture2D*, GpuTarget> _targets;
  std::map<const Sprite*, SpriteQuad> _spriteQuads;
};

// One instanced call of a level of detail; the instances are in the instance buffer already.
const MeshLod& DrawMesh(const GpuMesh& mesh, size_t lod, size_t instances);

}  // namespace fs::gl
