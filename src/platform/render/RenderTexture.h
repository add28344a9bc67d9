// A texture a camera draws into (Camera::targetTexture). It lives on the GPU: the renderer draws
// into it before the screen's cameras, materials and RawImages show it like any texture, and
// GlRenderer::ReadTarget reads it back. Its own pixel array stays blank.
#pragma once

#include "platform/render/Texture.h"

namespace fs {

class RenderTexture : public Texture2D {
 public:
  RenderTexture(int width, int height) : Texture2D(width, height) { wrapMode = TextureWrapMode::Clamp; }
  // Multisampled anti-aliasing of this target's views follows RenderSettings unless turned off here.
  bool antiAliasing = true;
};

}  // namespace fs
