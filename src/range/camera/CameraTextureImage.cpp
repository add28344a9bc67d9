/*
 * Shows the device camera's picture on a quad that covers the view. TryStart checks the
 * permission, opens a camera and gives the quad its material; Fit then updates texture, rotation
 * and size every frame. Release undoes this when the component is disabled, so enabling it again
 * starts from the beginning.
 */
#include "range/camera/CameraTextureImage.h"

#include <algorithm>
#include <cmath>

#include "core/PermissionManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Mathf.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/services/Permissions.h"
#include "platform/services/Services.h"

namespace fs::GamePlay {

// Copies only the configured fields. The open camera, its material and the state flags are left
// out, so a copy never shares the original's stream.
CameraTextureImage::CameraTextureImage(const CameraTextureImage& other)
    : Component(other),
      _background(other._background),
      _viewCamera(other._viewCamera),
      _distance(other._distance),
      _refusal(other._refusal),
      _noCamera(other._noCamera) {}

void CameraTextureImage::OnEnable() { TryStart(); }

void CameraTextureImage::Update() {
  // Trying again each frame is what notices a permission granted later; AskPermission itself does
  // not start the camera.
  if (!_camAvailable) TryStart();
  if (_camAvailable) Fit();
}

void CameraTextureImage::OnDisable() { Release(); }

void CameraTextureImage::AskPermission() {
  StartRoutine(PermissionManager::AskPermissions({Permission::Camera}, {}));
}

void CameraTextureImage::TryStart() {
  const bool granted = Services::permissions().HasUserAuthorizedPermission(Permission::Camera);
  if (_refusal) _refusal->SetActive(!granted);
  // _looked allows one search per enabling. Without it, a device with no usable camera would be
  // searched again every frame; it is set only after the permission is there, so waiting for that
  // does not use up the attempt.
  if (!granted || _looked) return;
  _looked = true;
  std::vector<WebCamDevice> devices = Services::camera().devices();
  if (devices.empty()) {
    if (_noCamera) _noCamera->SetActive(true);
    return;
  }
  // Prefers a front-facing camera and falls back to the first device; the list is known not to be
  // empty here.
  auto front = std::find_if(devices.begin(), devices.end(), [](const WebCamDevice& d) { return d.isFrontFacing; });
  const WebCamDevice& chosen = front != devices.end() ? *front : devices.front();
  _backCam = Services::camera().Open(chosen.name, Screen::width() / 2, Screen::height() / 2);
  if (!_backCam) {
    Debug::LogWarning("Camera range: the camera '" + chosen.name + "' could not be opened");
    if (_noCamera) _noCamera->SetActive(true);
    return;
  }
  _backCam->Play();
  if (_background) {
    _screen = std::make_shared<Material>(ShaderKind::Unlit, "CameraPicture");
    _background->sharedMaterial = _screen;
    _background->sceneObject().SetActive(true);
  }
  _camAvailable = true;
  Fit();
}

void CameraTextureImage::Fit() {
  if (!_backCam || !_background) return;
  if (_screen) _screen->SetMainTexture(_backCam->texture());
  Transform& quad = _background->transform();
  // At least 1, so that a size reported as 0 cannot cause a division by zero in the aspect.
  const float w = static_cast<float>(std::max(1, _backCam->width()));
  const float h = static_cast<float>(std::max(1, _backCam->height()));
  const int angle = _backCam->videoRotationAngle();
  const bool sideways = angle % 180 != 0;
  // The upright picture's aspect, and the view's size at the quad's distance: cover the view.
  const float pictureAspect = sideways ? h / w : w / h;
  // Used when no view camera is set.
  float viewH = 2, viewW = 2;
  if (const Camera* cam = _viewCamera.Get()) {
    viewH = 2 * _distance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    viewW = viewH * cam->aspect();
  }
  // Takes the larger height so no edge stays bare: a 4 by 2 view and a picture aspect of 1.6 give
  // max(2, 2.5) = 2.5 high and 4 wide, cropping the height.
  float coverH = std::max(viewH, viewW / pictureAspect);
  float coverW = coverH * pictureAspect;
  // Scale applies before rotation, so a quad turned by 90 or 270 degrees needs its width and
  // height exchanged.
  if (sideways) std::swap(coverW, coverH);
  quad.SetLocalPosition({0, 0, _distance});
  quad.SetLocalEulerAngles({0, 0, static_cast<float>(-angle)});
  quad.SetLocalScale({coverW, _backCam->videoVerticallyMirrored() ? -coverH : coverH, 1});
}

// Each step checks its reference, so this also works when no camera was opened. Clearing _looked
// permits a new search.
void CameraTextureImage::Release() {
  if (_backCam) _backCam->Stop();
  _backCam.reset();
  if (_screen) _screen->SetMainTexture(nullptr);
  if (_background) _background->sceneObject().SetActive(false);
  _camAvailable = false;
  _looked = false;
}

FS_REGISTER_COMPONENT(CameraTextureImage) {
  type.Field("_background", &CameraTextureImage::_background)
      .Field("_viewCamera", &CameraTextureImage::_viewCamera)
      .Field("_distance", &CameraTextureImage::_distance)
      .Field("_refusal", &CameraTextureImage::_refusal)
      .Field("_noCamera", &CameraTextureImage::_noCamera);
  type.Operation("AskPermission", &CameraTextureImage::AskPermission);
}

}  // namespace fs::GamePlay
