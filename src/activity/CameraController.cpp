/*
 * Turns drag and pinch events into camera motion about a centre, and runs timed glides between
 * viewpoints. SetMode decides what drives the camera: Manual holds the input subscriptions, Auto
 * has a CamAutoRotator advanced by FixedUpdate, None has neither. Drags move the camera at once
 * through MoveCameraDelta and leave a yaw speed behind, which FixedUpdate decays after release. A
 * glide's completion stores the new orbit distance in _radius and returns to Manual before the
 * caller's callback runs. The look target _currentCenter trails _center, so a changed centre turns
 * the view gradually.
 */
#include "activity/CameraController.h"

#include <cmath>

#include "activity/InputController.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"

namespace fs {

namespace {
const Vector3 kUp{0, 1, 0};
// Zero counts as positive, so the result is never 0 and can multiply a magnitude directly.
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }
}  // namespace

// ---- automatic move ----

CameraController::CamAutoRotator::CamAutoRotator(Camera& camera, Vector3 centerPosition, Vector3 moveToPos,
                                                 float targetFieldOfView, float speed,
                                                 std::function<void()> onFinished)
    : _mCamera(&camera),
      _centerPosition(centerPosition),
      _moveToPos(moveToPos),
      _targetFieldOfView(targetFieldOfView),
      _startFieldOfView(camera.fieldOfView),
      _onFinished(std::move(onFinished)),
      _speed(speed) {
  // Both ends are taken relative to the centre, so the path splits into a change of distance and a
  // turn of _targetRotAngle degrees (0 to 180) about one axis.
  const Vector3 start = camera.transform().position() - centerPosition;
  const Vector3 end = moveToPos - centerPosition;
  _startRadius = start.magnitude();
  _endRadius = end.magnitude();
  _targetRotAngle = Vector3::Angle(start, end);
  _crossDirection = Vector3::Cross(start, end).normalized();
  // Opposite offsets have no sweep plane either, yet the glide must go round the centre, not jump to
  // the far side at its end: it sweeps about the vertical (or, from straight above, a level axis).
  if (_crossDirection == Vector3::zero() && _targetRotAngle > 90 && start != Vector3::zero()) {
    // This product only tests whether the start offset is vertical. A start of (0,0,-5) gives a
    // non-zero result and so the up axis; (0,5,0) gives zero and so the right axis.
    _crossDirection = Vector3::Cross(start, Vector3::up()).normalized();
    _crossDirection = _crossDirection == Vector3::zero() ? Vector3::right() : Vector3::up();
  }
}

void CameraController::CamAutoRotator::FixedUpdate() {
  Camera* camera = _mCamera.Get();
  if (Finished || !camera) return;
  Transform& t = camera->transform();
  // The remainder to 1.5 shrinks by the same factor each step. At speed 1 and a step of 0.02 s
  // that factor is 0.96: progress runs 0, 0.06, 0.1176 and reaches 1 on step 27, fast at first and
  // slower later.
  const float p = _normalized;
  // Aiming past 1 brings the progress to 1 in a finite number of steps.
  const float next = Mathf::Clamp(Mathf::Lerp(p, 1.5f, 2 * _speed * Time::fixedDeltaTime()), 0.0f, 1.0f);
  Vector3 direction = (t.position() - _centerPosition).normalized();
  // A camera exactly on the centre has no direction to scale, so it leaves along negative z.
  if (direction == Vector3::zero()) direction = {0, 0, -1};
  // Equal directions have no cross product: the sweep is then a straight change of distance.
  const Quaternion sweep = _crossDirection == Vector3::zero()
                               ? Quaternion::identity()
                               : Quaternion::AngleAxis((next - p) * _targetRotAngle, _crossDirection);
  // The direction is turned from the present position by this step's share of the angle, while the
  // distance comes from the total progress. The shares add up to the full angle because progress
  // ends at exactly 1.
  t.SetPosition(_centerPosition + sweep * direction * Mathf::Lerp(_startRadius, _endRadius, next));
  // This uses the progress before the step, so the field of view trails the position by one step;
  // the last step sets the exact target. A target of 0 or less leaves the field of view alone.
  if (_targetFieldOfView > 0) camera->fieldOfView = Mathf::Lerp(_startFieldOfView, _targetFieldOfView, p);
  _normalized = next;
  if (next >= 1) {
    if (_targetFieldOfView > 0) camera->fieldOfView = _targetFieldOfView;
    // Setting the destination itself removes the rounding gathered over the small rotations.
    t.SetPosition(_moveToPos);
    Finished = true;
    // The completion may end this rotator's life: nothing of it is touched after the call.
    auto onFinished = std::move(_onFinished);
    if (onFinished) onFinished();
  }
}

// ---- controller ----

CameraController::CameraController(const CameraController& other)
    : Component(other),
      _center(other._center),
      _radius(other._radius),
      deAcceleration(other.deAcceleration),
      minAndMaxFieldView(other.minAndMaxFieldView),
      sensitivityFactor(other.sensitivityFactor),
      autoResetFieldOfView(other.autoResetFieldOfView),
      _maxHorizontalVelocity(other._maxHorizontalVelocity),
      _yRotationBound(other._yRotationBound),
      MDirection(other.MDirection),
      IgnoreObjects(other.IgnoreObjects),
      _basePosition(other._basePosition),
      _currentCenter(other._currentCenter) {}

void CameraController::SetCenter(Vector3 center) {
  // Setting the same centre again keeps a base position that was given explicitly.
  if (!(center == _center)) _basePosition.reset();
  _center = center;
}

// With centre (0,1,0) and radius 5 the default is (0,1,-5).
Vector3 CameraController::BasePosition() const { return _basePosition.value_or(_center - Vector3{0, 0, _radius}); }

Camera* CameraController::camera() {
  // The main camera is looked up again whenever the held reference yields nothing; callers must
  // still expect null when there is no main camera.
  if (!_mCamera.Get()) _mCamera = Camera::main();
  return _mCamera.Get();
}

void CameraController::OnEnable() { SetMode(Mode::Manual); }
// None unsubscribes the input handlers and discards a running glide without calling its
// completion.
void CameraController::OnDisable() { SetMode(Mode::None); }

void CameraController::Start() {
  _mCamera = Camera::main();
  // Starting the eased target on the centre keeps the first frames from swinging the view towards
  // it.
  _currentCenter = _center;
  SetCamera(BasePosition(), 0);
}

void CameraController::SetMode(Mode mode) {
  // Entering Manual twice would otherwise add the input handlers twice.
  if (mode == _currentMode) return;
  if (_currentMode == Mode::Manual) {
    InputController::_OnDragStart.Remove(this, &CameraController::OnDragStart);
    InputController::_OnZoom.Remove(this, &CameraController::OnZoom);
    InputController::_OnZoomStart.Remove(this, &CameraController::OnZoomStart);
    // A drag in progress is dropped too: no handler of this controller may outlive its mode.
    if (_isDragging) SubscribeDrag(false);
  }
  // A switch to Manual must not destroy the rotator here, because the glide's completion makes
  // that switch from inside the rotator's own FixedUpdate.
  if (mode == Mode::None) _cameraAutoRotator.reset();
  _currentMode = mode;
  if (mode == Mode::Manual) {
    InputController::_OnDragStart.Add(this, &CameraController::OnDragStart);
    InputController::_OnZoom.Add(this, &CameraController::OnZoom);
    InputController::_OnZoomStart.Add(this, &CameraController::OnZoomStart);
  }
}

void CameraController::SubscribeDrag(bool subscribe) {
  _isDragging = subscribe;
  // Removing before adding leaves a single subscription even if a second drag starts before the
  // first has ended.
  InputController::_OnDrag.Remove(this, &CameraController::OnDrag);
  InputController::_OnDragEnd.Remove(this, &CameraController::OnDragEnd);
  if (subscribe) {
    InputController::_OnDrag.Add(this, &CameraController::OnDrag);
    InputController::_OnDragEnd.Add(this, &CameraController::OnDragEnd);
  }
}

void CameraController::OnDragStart(SceneObject* touched) {
  if (!IgnoreObjects && touched) return;
  SubscribeDrag(true);
}

// The release velocity is not used: inertia continues from the speed measured in the last OnDrag.
void CameraController::OnDragEnd(Vector2) {
  if (_isDragging) SubscribeDrag(false);
}

void CameraController::OnDrag(Vector2 delta) {
  const float dx = delta.x, dy = delta.y;
  float v = 0, h = 0;
  // Vertical motion counts from twice the horizontal, and horizontal is dropped once vertical
  // exceeds four times it. In Both, (2,3) only yaws, (1,3) does both and (1,5) only pitches. The
  // sign is turned, so a positive dy lowers the camera.
  if (MDirection != Direction::XOnly) v = std::fabs(dy) < 2 * std::fabs(dx) ? 0 : -dy;
  if (MDirection == Direction::XOnly) {
    h = dx;
  } else if (MDirection != Direction::YOnly) {
    h = 4 * std::fabs(dx) >= std::fabs(v) ? dx : 0;
  }
  MoveCameraDelta(h * sensitivityFactor, v * sensitivityFactor);
  if (MDirection == Direction::YOnly) return;
  const double now = Time::time();
  // The first delta of a new drag is timed from the last delta of the previous one, so a long
  // pause gives a low speed. For example, 10 units at sensitivity 0.3 over 1/60 s give 180 degrees
  // per second.
  const double elapsed = now - _lastDraggedTime;
  // Two drags in one frame have no elapsed time: the speed is then as high as it may be.
  const float speed = h == 0 ? 0 : elapsed > 0 ? float(sensitivityFactor * h / elapsed) : Sign(h) * _maxHorizontalVelocity;
  _horizontalRotSpeed = Sign(speed) * std::min(std::fabs(speed), _maxHorizontalVelocity);
  _lastDraggedTime = now;
}

void CameraController::OnZoomStart() {
  if (_horizontalRotSpeed > 0) _horizontalRotSpeed = 0;
}

void CameraController::OnZoom(float rate) {
  Camera* cam = camera();
  if (!cam) return;
  // A positive rate narrows the view: 0.1 takes 50 degrees to 44, within the configured limits.
  cam->fieldOfView = Mathf::Clamp(cam->fieldOfView - 60 * rate, minAndMaxFieldView.x, minAndMaxFieldView.y);
}

void CameraController::MoveCameraDelta(float yaw, float pitch) {
  Camera* cam = camera();
  if (!cam) return;
  Transform& t = cam->transform();
  const Vector3 offset = t.position() - _center;
  const float elevation = 90 - Vector3::Angle(offset, kUp);
  // The pitch is cut to what the bounds leave. At elevation 55 with an upper bound of 60, a pitch
  // of 10 becomes 5. From elevation 80 it is -20 even for a pitch of 0, so a plain yaw brings the
  // camera back into range.
  const float allowed = Mathf::Clamp(elevation + pitch, _yRotationBound.x, _yRotationBound.y) - elevation;
  const Quaternion yawRotation = Quaternion::AngleAxis(yaw, kUp);
  Vector3 axis = Vector3::Cross(offset, kUp);
  // Straight above or below the centre the offset gives no pitch axis: the camera's own right
  // (level) is the same axis as it is everywhere else, so the camera can tilt off the pole.
  if (axis.sqrMagnitude() < 1e-12f) {
    const Vector3 right = t.right();
    axis = {right.x, 0, right.z};
    if (axis.sqrMagnitude() < 1e-12f) axis = Vector3::right();
  }
  axis = axis.normalized();
  const float height = t.position().y - _center.y;
  Quaternion pitchRotation = Quaternion::identity();
  // This second guard compares height with the nominal _radius, so _radius has to follow the real
  // distance. With radius 5 and bounds -30 and 60, raising needs a height below about 4.33 and
  // lowering one above -2.5.
  const bool below = height < std::sin(_yRotationBound.y * Mathf::Deg2Rad) * _radius;
  const bool above = height > std::sin(_yRotationBound.x * Mathf::Deg2Rad) * _radius;
  if ((allowed > 0 && below) || (allowed < 0 && above)) pitchRotation = Quaternion::AngleAxis(allowed, axis);
  // Rotating the offset keeps its length, so orbiting does not change the distance.
  t.SetPosition(_center + pitchRotation * (yawRotation * offset));
  t.LookAt(_center);
}

void CameraController::SetCamera(Vector3 position, float fieldOfView) {
  Camera* cam = camera();
  if (!cam) return;
  if (fieldOfView > 0) cam->fieldOfView = fieldOfView;
  cam->transform().SetPosition(position);
  cam->transform().LookAt(_center);
}

void CameraController::MoveCameraTo(Vector3 position, std::function<void()> onFinished, float speed) {
  Camera* cam = camera();
  // Without a camera the request still completes at once, so a caller waiting for the callback is
  // not left hanging.
  if (!cam) {
    if (onFinished) onFinished();
    return;
  }
  // The running move ends at its destination and reports; then this one starts from there.
  if (_currentMode == Mode::Auto && _cameraAutoRotator) {
    // Taking the rotator out of the member first means a completion that calls MoveCameraTo again
    // does not find this one still running.
    auto running = std::move(_cameraAutoRotator);
    while (!running->Finished) running->FixedUpdate();
  }
  // The threshold is a squared distance, so anything within about 0.03 units is a jump instead of
  // a glide.
  if ((cam->transform().position() - position).sqrMagnitude() > 0.001f) {
    _cameraAutoRotator = std::make_unique<CamAutoRotator>(
        *cam, _center, position, autoResetFieldOfView, speed, [this, onFinished = std::move(onFinished)] {
          // The destination may lie at another distance than the nominal radius; the height limits
          // in MoveCameraDelta depend on this update.
          if (Camera* c = camera()) _radius = (c->transform().position() - _center).magnitude();
          // Manual comes before the callback, so a callback that starts another move can switch to
          // Auto again.
          SetMode(Mode::Manual);
          if (onFinished) onFinished();
        });
    SetMode(Mode::Auto);
  } else {
    cam->transform().SetPosition(position);
    if (onFinished) onFinished();
  }
  cam->transform().LookAt(_currentCenter);
}

void CameraController::EaseLookAt() {
  Camera* cam = camera();
  if (!cam) return;
  // With a delta of 0.02 s each call covers 12% of the remaining gap; two calls in a step cover
  // about 23%.
  _currentCenter = Vector3::Lerp(_currentCenter, _center, Time::deltaTime() * 6);
  cam->transform().LookAt(_currentCenter);
}

void CameraController::FixedUpdate() {
  EaseLookAt();
  switch (_currentMode) {
    case Mode::Auto:
      if (_cameraAutoRotator) {
        // Completion may start another move: keep the rotator alive through its own call.
        CamAutoRotator* rotator = _cameraAutoRotator.get();
        rotator->FixedUpdate();
        // If the completion put another rotator in the member, the pointers differ and the new one
        // is kept.
        if (_cameraAutoRotator.get() == rotator && rotator->Finished) _cameraAutoRotator.reset();
      }
      break;
    case Mode::Manual:
      // While a drag is held, OnDrag moves the camera itself, so the stored speed neither turns it
      // nor decays.
      if (_isDragging) return;
      if (_maxHorizontalVelocity > 0) {
        float s = std::fabs(_horizontalRotSpeed);
        // The loss is proportional to the speed: with the defaults and a 0.02 s step it is 1%, so
        // 400 falls to 396 and 100 to 99.
        s = std::max(0.0f, s - s * deAcceleration * Time::fixedDeltaTime() / _maxHorizontalVelocity);
        _horizontalRotSpeed = Sign(_horizontalRotSpeed) * s;
      } else {
        _horizontalRotSpeed = 0;
      }
      if (_horizontalRotSpeed != 0) MoveCameraDelta(_horizontalRotSpeed * Time::fixedDeltaTime(), 0);
      break;
    case Mode::None:
      break;
  }
  // The second pass is needed after movement: a glide step changes the position without aiming,
  // and MoveCameraDelta aims straight at _center instead of the eased target.
  EaseLookAt();
}

FS_REGISTER_COMPONENT(CameraController) {
  using D = CameraController::Direction;
  type.Enum<D>({{"Both", D::Both}, {"XOnly", D::XOnly}, {"YOnly", D::YOnly}});
  // The base position is not among the registered fields; until SetBasePosition is called it
  // follows from the centre and radius.
  type.Field("_center", &CameraController::_center)
      .Field("deAcceleration", &CameraController::deAcceleration)
      .Field("minAndMaxFieldView", &CameraController::minAndMaxFieldView)
      .Field("sensitivityFactor", &CameraController::sensitivityFactor)
      .Field("autoResetFieldOfView", &CameraController::autoResetFieldOfView)
      .Field("_maxHorizontalVelocity", &CameraController::_maxHorizontalVelocity)
      .Field("_yRotationBound", &CameraController::_yRotationBound)
      .Field("MDirection", &CameraController::MDirection)
      .Field("IgnoreObjects", &CameraController::IgnoreObjects)
      .Field("_radius", &CameraController::_radius);
}

}  // namespace fs
