// CameraController: orbits the scene camera about a centre point. Drags (from the touch recogniser's
// static events) yaw and pitch it, with inertia after a fast horizontal release; pinches zoom the
// field of view; MoveCameraTo glides it along an arc to a point. All motion runs in the physics step,
// so its speed does not depend on the frame rate.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace fs {

class Camera;
class SceneObject;

class CameraController : public Component {
  FS_COMPONENT(CameraController)

 public:
  enum class Mode { Manual = 0, Auto = 1, None = 2 };
  enum class Direction { Both = 0, XOnly = 1, YOnly = 2 };

  // One automatic move: sweeps the camera about the centre from where it is to a destination,
  // easing the distance and the field of view on the way.
  class CamAutoRotator {
   public:
    CamAutoRotator(Camera& camera, Vector3 centerPosition, Vector3 moveToPos, float targetFieldOfView, float speed,
                   std::function<void()> onFinished);
    void FixedUpdate();  // one physics step
    bool Finished = false;

   private:
    Ref<Camera> _mCamera;
    Vector3 _centerPosition, _moveToPos;
    float _targetFieldOfView, _startFieldOfView;
    std::function<void()> _onFinished;
    float _endRadius, _startRadius;
    Vector3 _crossDirection;
    float _targetRotAngle;
    float _speed;
    float _normalized = 0;
  };

  CameraController() = default;
  CameraController(const CameraController& other);

  // Configured.
  Vector3 _center;     // read and written through Center
  float _radius = 5;   // nominal orbit distance, through Radius
  float deAcceleration = 200;
  Vector2 minAndMaxFieldView{20, 70};
  float sensitivityFactor = 0.3f;
  float autoResetFieldOfView = 50;
  float _maxHorizontalVelocity = 400;
  Vector2 _yRotationBound{-30, 60};
  Direction MDirection = Direction::Both;
  bool IgnoreObjects = false;  // false: a drag that starts on an object leaves the camera alone

  Vector3 Center() const { return _center; }
  void SetCenter(Vector3 center);  // a new centre forgets the base position
  float Radius() const { return _radius; }
  void SetRadius(float radius) { _radius = radius; }
  // Where the camera rests; unset, straight behind the centre at the nominal radius.
  Vector3 BasePosition() const;
  void SetBasePosition(Vector3 position) { _basePosition = position; }
  Vector2 YRotationBound() const { return _yRotationBound; }
  Mode CurrentMode() const { return _currentMode; }
  bool Active() const { return enabled(); }
  void SetActive(bool active) { SetEnabled(active); }
  float horizontalRotSpeed() const { return _horizontalRotSpeed; }

  void StopMovement() { _horizontalRotSpeed = 0; }
  // Glides to `position`; a move already running is finished first, so every request completes once.
  void MoveCameraTo(Vector3 position, std::function<void()> onFinished, float speed = 1);
  void SetCamera(Vector3 position, float fieldOfView);  // jump; a field of view ≤ 0 is left as it is
  void MoveCameraDelta(float yaw, float pitch);         // degrees

 protected:
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  void SetMode(Mode mode);
  void SubscribeDrag(bool subscribe);
  void OnDragStart(SceneObject* touched);
  void OnDrag(Vector2 delta);
  void OnDragEnd(Vector2 velocity);
  void OnZoomStart();
  void OnZoom(float rate);
  void EaseLookAt();
  Camera* camera();

  Ref<Camera> _mCamera;
  float _horizontalRotSpeed = 0;
  bool _isDragging = false;
  Mode _currentMode = Mode::None;
  std::unique_ptr<CamAutoRotator> _cameraAutoRotator;
  double _lastDraggedTime = 0;
  std::optional<Vector3> _basePosition;
  Vector3 _currentCenter;
};

}  // namespace fs
