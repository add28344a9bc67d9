// Forward renderer on OpenGL 3.3 core. Physical shading (metallic-roughness under the directional
// light, its shadow map and the baked environment, tone-mapped to sRGB) or the basic Blinn shading,
// as RenderSettings chooses; multisampled anti-aliasing through an off-screen frame. Views into
// render textures draw first. Needs a live context (the desktop window); headless runs make none.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/RenderTexture.h"
#include "platform/render/RenderView.h"
#include "platform/render/Texture.h"

namespace fs {

struct RenderStats {
  int drawCalls = 0;  // colour passes only
  int shadowDrawCalls = 0;
  int prePassDrawCalls = 0;  // the depth pre-pass's
  int shadowMapsReused = 0;  // views whose shadow map was drawn from what it would be drawn from now
  int meshUploads = 0;
  int textureUploads = 0;
  int culled = 0;  // renderers outside their view (or beyond the shadow's reach for casters)
  int triangles = 0;  // drawn in colour passes
};

class GlRenderer {
 public:
  GlRenderer();  // compiles the shaders; throws std::runtime_error with the driver's log on failure
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Views into textures first, then the screen's in order of depth.
  void Render(std::vector<RenderView> views, int screenWidth, int screenHeight);
  // The drawn frame (the back buffer before the swap), bottom row first.
  std::shared_ptr<Texture2D> ReadPixels(int width, int height) const;
  // What the last views into `target` drew, bottom row first; a blank texture if none drew yet.
  std::shared_ptr<Texture2D> ReadTarget(const RenderTexture& target);
  const RenderStats& lastFrameStats() const { return _stats; }
  // The GL texture name of a texture (uploaded when needed), for painters that draw images.
  void* TextureHandle(const std::shared_ptr<Texture2D>& texture);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
  RenderStats _stats;
};

}  // namespace fs
