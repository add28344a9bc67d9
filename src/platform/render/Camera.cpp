/*
 * Turns a camera's settings and transform into pixel rectangles, point conversions, picking rays
 * and the RenderView handed to the renderer. The conversions meet in viewport space: pixelRect
 * links it to the screen, while HalfExtents and the transform link it to the world. Enabling a
 * camera first settles its target texture, then adds it to the static list that main searches;
 * disabling takes it out. The closing registrations bind the data keys, and the texture name read
 * through them is used in OnEnable.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/MaterialAsset.h"

namespace fs {

// The list is in order of enabling, so among several tagged cameras the one enabled longest wins;
// disabling and enabling a camera again sends it to the back.
Camera* Camera::main() {
  for (Camera* c : s_enabled)
    if (c->sceneObject().CompareTag(MAIN_CAMERA_TAG)) return c;
  return nullptr;
}

void Camera::OnEnable() {
  // A texture set from code wins over the name. Once resolved the pointer is kept, so enabling
  // again skips the lookup.
  if (!targetTexture && !targetTextureName.empty()) {
    targetTexture = std::dynamic_pointer_cast<RenderTexture>(TextureLibrary::Find(targetTextureName));
    if (!targetTexture) {  // absent (or a plain texture of that name, which a camera cannot draw into)
      // Fractions are cut off and each side is at least one texel: 0.5 becomes 0 and is then
      // raised to 1.
      int w = std::max(1, static_cast<int>(targetSize.x)), h = std::max(1, static_cast<int>(targetSize.y));
      targetTexture = std::make_shared<RenderTexture>(w, h);
      targetTexture->name = targetTextureName;
      TextureLibrary::Add(targetTextureName, targetTexture);
    }
  }
  s_enabled.push_back(this);
}

void Camera::OnDisable() { std::erase(s_enabled, this); }

Rect Camera::pixelRect() const {
  // The corners are clamped rather than the width, so the part outside is cut off: x = -0.25 with
  // width 0.5 gives 0 to 0.25, or 200 pixels of 800.
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
  float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

RenderView Camera::renderView() const {
  RenderView v;
  const Transform& t = transform();
  // Position, rotation and a scale of one give camera-to-world; the inverse is the view matrix.
  // Using the object's own scale would stretch the view.
  v.worldToCamera = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
  v.fieldOfView = fieldOfView;
  v.orthographic = orthographic;
  v.orthographicSize = orthographicSize;
  v.nearClip = nearClipPlane;
  v.farClip = farClipPlane;
  v.viewport[0] = rect.x;
  v.viewport[1] = rect.y;
  v.viewport[2] = rect.width;
  v.viewport[3] = rect.height;
  v.cullingMask = cullingMask;
  v.clearColor = clearFlags == ClearFlags::SolidColor;
  v.background = backgroundColor;
  v.depth = depth;
  v.target = targetTexture;
  v.clip = clipPlaneEnabled;
  v.clipNormal = clipPlaneNormal;
  v.clipDistance = clipPlaneDistance;
  v.clipLayerMask = clipPlaneLayers;
  v.shadowMapSize = shadowMapSize;
  return v;
}

float Camera::aspect() const {
  // A rectangle without height yields 1 instead of a division by zero.
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtents() const {
  // At 60 degrees the half height is tan 30° = 0.577 per unit of depth; an orthographicSize of 5
  // stays 5 at every depth.
  float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = transform();
  // The inverse rotation alone suffices because scale is ignored. Behind a perspective camera v.z
  // is negative, which mirrors x and y, so such a point can still land within 0...1: callers must
  // check z as well.
  Vector3 v = Quaternion::Inverse(t.rotation()) * (world - t.position());
  Vector2 half = HalfExtents();
  // Perspective divides by depth; a point in the camera's own plane has no finite image.
  float scale = orthographic ? 1.0f : v.z;
  float nx = v.x / (half.x * scale), ny = v.y / (half.y * scale);
  return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Vector2 half = HalfExtents();
  // Undoes the perspective divide, so viewport.z must hold the wanted depth; with z = 0 every
  // perspective point collapses onto the camera's position.
  float scale = orthographic ? 1.0f : viewport.z;
  Vector3 v{(viewport.x * 2.0f - 1.0f) * half.x * scale, (viewport.y * 2.0f - 1.0f) * half.y * scale, viewport.z};
  const Transform& t = transform();
  return t.position() + t.rotation() * v;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  Rect r = pixelRect();
  float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.0f;
  float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.0f;
  return {vx, vy, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  // The origin lies on the near plane, so nothing closer to the camera is hit. A perspective
  // camera needs a nonzero nearClipPlane here, or both points coincide and the direction has no
  // length.
  Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  if (orthographic) return Ray(onNear, transform().forward());
  return Ray(onNear, onNear - transform().position());
}

FS_REGISTER_RECORD(Rect) {
  type.Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);
}

FS_REGISTER_COMPONENT(Camera) {
  type.Enum<Camera::ClearFlags>({{"SolidColor", Camera::ClearFlags::SolidColor}, {"Depth", Camera::ClearFlags::Depth}});
  // The key "targetTexture" fills targetTextureName, not the pointer; OnEnable turns the name into
  // a texture.
  type.Field("orthographic", &Camera::orthographic)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("rect", &Camera::rect)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("clipPlaneEnabled", &Camera::clipPlaneEnabled)
      .Field("clipPlaneNormal", &Camera::clipPlaneNormal)
      .Field("clipPlaneDistance", &Camera::clipPlaneDistance)
      .Field("clipPlaneLayers", &Camera::clipPlaneLayers)
      .Field("shadowMapSize", &Camera::shadowMapSize)
      .Field("targetTexture", &Camera::targetTextureName)
      .Field("targetSize", &Camera::targetSize);
}

}  // namespace fs
