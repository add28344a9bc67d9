// The shadow maps of a frame, one per view, each kept with what it was drawn from: a still scene
// draws its shadows once and reuses them until a caster, the light or the fitted volume changes.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/GlTargets.h"

namespace fs::gl {

struct ShadowCasterKey {
  const void* mesh = nullptr;
  uint64_t version = 0;  // of the mesh's GPU copy: an edited mesh casts anew
  size_t lod = 0;
  glm::mat4 model{1};
  bool cut = false;  // by the view's section plane
  bool operator==(const ShadowCasterKey&) const = default;
};

struct ShadowMapKey {
  glm::mat4 lightViewProjection{0};
  int size = 0;
  glm::vec4 clipPlane{0};
  std::vector<ShadowCasterKey> casters;  // in the order they are drawn
  bool operator==(const ShadowMapKey&) const = default;
};

struct ShadowMap {
  GlFramebuffer depth{GlFramebuffer::Kind::DepthTexture};
  ShadowMapKey drawnFrom;
};

}  // namespace fs::gl
