// One camera's view of the scene as the renderer needs it. Cameras produce these; tests build them.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector.h"

namespace fs {

class RenderTexture;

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
  int depth = 0;  // lower depths draw first; views into textures draw before the screen's
  std::shared_ptr<RenderTexture> target;  // nullptr: the screen; else the viewport is of this texture
  // Section view: what lies on the negative side of the plane (normal . p + distance < 0) is cut
  // away, and the insides of closed meshes show as solid cut faces.
  bool clip = false;
  Vector3 clipNormal{0, 0, 1};
  float clipDistance = 0;
  uint32_t clipLayerMask = 0xFFFFFFFFu;  // bit i: objects on layer i are cut (a floor may stay whole)
  int shadowMapSize = 0;  // texels across this view's shadow map; 0: RenderSettings::shadowMapSize

  // GL clip-space projection for a viewport of this aspect ratio, including the handedness flip.
  Matrix4x4 Projection(float aspect) const;
};

}  // namespace fs
