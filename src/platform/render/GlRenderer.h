// Forward renderer on OpenGL 3.3 core: one directional light plus ambient, no shadows. Draws the
// enabled mesh and sprite renderers of every view into the current GL context. Needs a live context
// (the desktop window); headless runs simply do not create one.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/RenderView.h"
#include "platform/render/Texture.h"

namespace fs {

struct RenderStats {
  int drawCalls = 0;
  int meshUploads = 0;
  int textureUploads = 0;
};

class GlRenderer {
 public:
  GlRenderer();  // compiles the shaders; throws std::runtime_error with the driver's log on failure
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Views are drawn in order of depth.
  void Render(std::vector<RenderView> views, int screenWidth, int screenHeight);
  // The drawn frame (the back buffer before the swap), bottom row first.
  std::shared_ptr<Texture2D> ReadPixels(int width, int height) const;
  const RenderStats& lastFrameStats() const { return _stats; }
  // The GL texture name of a texture (uploaded when needed), for painters that draw images.
  void* TextureHandle(const std::shared_ptr<Texture2D>& texture);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
  RenderStats _stats;
};

}  // namespace fs
