// One camera's view of the scene as the renderer needs it. Cameras produce these; tests build them.
#pragma once

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"

namespace fs {

struct RenderView {
  Matrix4x4 worldToCamera;  // left-handed camera space: +Z looks into the screen
  float fieldOfView = 60;   // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  float nearClip = 0.3f, farClip = 1000;
  float viewport[4] = {0, 0, 1, 1};  // x, y, width, height as fractions of the screen
  uint32_t cullingMask = 0xFFFFFFFFu;
  bool clearColor = true;  // else only depth is cleared (a camera drawn over another)
  Color background{0.11f, 0.12f, 0.14f, 1};
  int depth = 0;  // lower depths draw first

  // GL clip-space projection for a viewport of this aspect ratio, including the handedness flip.
  Matrix4x4 Projection(float aspect) const;
};

}  // namespace fs
