// Camera: the view onto the world and the conversions between world, viewport and screen points.
// Left-handed, Y up, looking along the transform's +Z; the transform's scale is ignored.
// Screen points are pixels from the bottom-left corner of the screen, viewport points run 0...1
// across the camera's rectangle; in both, z is the depth in world units along the camera's forward.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ray.h"
#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderView.h"

namespace fs {

class Camera final : public Component {
  FS_COMPONENT(Camera)

 public:
  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";


  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees (perspective)
  float orthographicSize = 5.0f;  // half the view height in world units (orthographic)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0, 0, 1, 1};  // normalised rectangle of the screen the camera draws into
  int depth = 0;                     // cameras draw in order of depth, lowest first
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit i: objects on layer i are drawn
  enum class ClearFlags { SolidColor, Depth };  // Depth: drawn over the cameras before it
  ClearFlags clearFlags = ClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  // Draw into this texture instead of the screen; rect then divides the texture.
  std::shared_ptr<RenderTexture> targetTexture;
  // As data names it: when enabled without a targetTexture, the render texture of this name in the
  // texture library (made at targetSize and added there when absent), so a RawImage can show it.
  std::string targetTextureName;
  Vector2 targetSize{256, 256};
  // Section view (see RenderView): cut away the world's side of this plane with the negative distance.
  bool clipPlaneEnabled = false;
  Vector3 clipPlaneNormal{0, 0, 1};
  float clipPlaneDistance = 0;
  uint32_t clipPlaneLayers = 0xFFFFFFFFu;  // bit i: objects on layer i are cut
  // Texels across this view's shadow map; 0 for the renderer's setting. A view of one small model
  // (the held gun) needs fewer than a view of a whole scene.
  int shadowMapSize = 0;

  // What the renderer needs of this camera.
  RenderView renderView() const;

  // The first enabled camera in an active object tagged "MainCamera", or nullptr.
  static Camera* main();
  static const std::vector<Camera*>& allCameras() { return s_enabled; }

  Rect pixelRect() const;  // rect clamped to the screen (or the target texture), in pixels
  float pixelWidth() const { return pixelRect().width; }
  float pixelHeight() const { return pixelRect().height; }
  float aspect() const;  // width / height of the pixel rectangle

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the point: perspective rays fan out from the camera's position,
  // orthographic ones all run along its forward.
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Half extents of the view at depth 1 (perspective) or at any depth (orthographic).
  Vector2 HalfExtents() const;

  static inline std::vector<Camera*> s_enabled;
};

}  // namespace fs
