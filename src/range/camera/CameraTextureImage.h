// CameraTextureImage: the device camera's picture behind the held gun. Our interface is drawn over
// the 3D view, so the picture is shown on a screen quad in front of the main camera (the weapon
// camera draws the gun over it), scaled to cover the view at the picture's aspect, turned upright
// by the camera's rotation and flipped when the picture comes mirrored.
// One camera is chosen (the first facing the user, else the first there is), opened once and
// released when the component goes. Without the camera permission nothing is opened and the refusal
// notice shows; the permission granted meanwhile starts the picture on the next frame.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/services/DeviceCamera.h"

namespace fs::GamePlay {

class CameraTextureImage : public Component {
  FS_COMPONENT(CameraTextureImage)

 public:
  CameraTextureImage() = default;
  CameraTextureImage(const CameraTextureImage& other);

  Ref<MeshRenderer> _background;  // a unit quad facing the camera, child of it
  Ref<Camera> _viewCamera;
  float _distance = 20;           // of the quad from the camera
  Ref<SceneObject> _refusal;      // shown while the permission is not granted
  Ref<SceneObject> _noCamera;     // shown when the device has no camera

  bool CamAvailable() const { return _camAvailable; }
  const ICameraFeed* Feed() const { return _backCam.get(); }
  // Asks for the camera permission (the refusal notice's button).
  void AskPermission();

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void TryStart();
  void Fit();
  void Release();

  bool _camAvailable = false;
  bool _looked = false;  // the devices were looked at once the permission came
  std::unique_ptr<ICameraFeed> _backCam;
  std::shared_ptr<Material> _screen;
};

}  // namespace fs::GamePlay
