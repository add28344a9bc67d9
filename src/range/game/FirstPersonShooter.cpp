/*
 * Turns pointer input into shots and view rotation. On each press Update decides whether it may
 * fire and look, then passes the pointer's movement to Look. Look clamps the offsets, and Apply
 * adds them to the angles that Start recorded.
 */
#include "range/game/FirstPersonShooter.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "range/targets/Shot.h"

namespace fs::GamePlay {

bool FirstPersonShooter::Fire() {
  Camera* camera = Camera::main();
  if (!camera || !isActiveAndEnabled() || Time::timeScale() == 0) return false;
  if (Time::time() < _nextShotTime) return false;
  // A negative rate counts as 0. At 0.2, a shot at 10.0 s blocks further ones before 10.2 s.
  _nextShotTime = Time::time() + std::max(0.0f, _fireRate);
  ++_shotsFired;
  Shoot(camera->ViewportPointToRay({0.5f, 0.5f, 0}));
  Shooted.Invoke();
  return true;
}

void FirstPersonShooter::Look(float dx, float dy) {
  _yaw = std::clamp(_yaw + dx * _sensitivity, _yawBound.x, _yawBound.y);
  // Positive pitch looks down, hence the minus: a dy of 100 at 0.12 degrees a pixel lowers the
  // pitch by 12, tipping the view up.
  _pitch = std::clamp(_pitch - dy * _sensitivity, _pitchBound.x, _pitchBound.y);
  Apply();
}

void FirstPersonShooter::Start() {
  _startYaw = transform().localEulerAngles().y;
  if (_pivotTransform) _startPitch = _pivotTransform->localEulerAngles().x;
  // Makes the start angle signed, so a pivot read back as 350 counts as -10.
  if (_startPitch > 180) _startPitch -= 360;
}

void FirstPersonShooter::Update() {
  Vector3 mouse = Input::mousePosition();
  Vector2 pointer{mouse.x, mouse.y};
  bool held = Input::GetMouseButton(0) || Input::GetMouseButton(1);
  bool pressed = Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1);
  if (pressed) {
    // A press on a button is the interface's, not a shot or the start of a look.
    _looking = !EventSystem::IsPointerOverUi();
    // The drag is measured from the press point; otherwise the first Look would jump by the
    // distance from where the last drag ended.
    _lastPointer = pointer;
    if (_looking && Input::GetMouseButtonDown(0)) Fire();
  } else if (held && _looking && Time::timeScale() != 0) {
    Look(pointer.x - _lastPointer.x, pointer.y - _lastPointer.y);
    _lastPointer = pointer;
  }
  if (!held) _looking = false;
}

void FirstPersonShooter::Apply() {
  Vector3 body = transform().localEulerAngles();
  transform().SetLocalEulerAngles({body.x, _startYaw + _yaw, body.z});
  if (_pivotTransform) _pivotTransform->SetLocalEulerAngles({_startPitch + _pitch, 0, 0});
}

FS_REGISTER_COMPONENT(FirstPersonShooter) {
  type.Field("_pivotTransform", &FirstPersonShooter::_pivotTransform)
      .Field("_fireRate", &FirstPersonShooter::_fireRate)
      .Field("_sensitivity", &FirstPersonShooter::_sensitivity)
      .Field("_yawBound", &FirstPersonShooter::_yawBound)
      .Field("_pitchBound", &FirstPersonShooter::_pitchBound);
  type.Operation("Fire", &FirstPersonShooter::Fire);
}

}  // namespace fs::GamePlay
