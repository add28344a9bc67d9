#include "range/fps/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace fs::GamePlay {

namespace {
constexpr float kRecoilDegrees = 0.3f;
}

float PlayerController::Normalize(float angle) {
  float r = std::fmod(std::fabs(angle), 360.0f);
  if (angle < 0) r = -r;
  if (r < 0) r += 360;
  return r >= 360 ? 0 : r;
}

void PlayerController::Awake() {
  Instance = this;
  _yawBound = {Normalize(_yawBound.x), Normalize(_yawBound.y)};
}

void PlayerController::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

float PlayerController::Pitch() const { return _pivotTransform ? _pivotTransform->localEulerAngles().x : 0; }

void PlayerController::SetPitch(float degrees) {
  if (!_pivotTransform) return;
  Vector3 e = _pivotTransform->localEulerAngles();
  _pivotTransform->SetLocalEulerAngles({degrees, e.y, e.z});
}

float PlayerController::Yaw() const { return transform().eulerAngles().y; }

void PlayerController::SetYaw(float degrees) {
  Vector3 e = transform().eulerAngles();
  transform().SetEulerAngles({e.x, degrees, e.z});
}

void PlayerController::Look(Vector2 delta) {
  float yaw = Normalize(Yaw());
  const float from = _yawBound.x, to = _yawBound.y;
  const float width = from < to ? to - from : to + 360 - from;
  const float mid = std::fmod(to + (360 - width) * 0.5f, 360.0f);  // the middle of the forbidden arc
  const float lower = from < to ? from : from - 360;
  if (from >= to && yaw > mid) yaw -= 360;
  float p = Normalize(Pitch() + delta.y);
  if (p > 180) p -= 360;
  SetPitch(std::clamp(p, _pitchBound.x, _pitchBound.y));
  SetYaw(std::clamp(yaw + delta.x, lower, to));
}

void PlayerController::OnShooted() {
  if (!_pivotTransform) return;
  _pivotTransform->SetLocalEulerAngles(_pivotTransform->localEulerAngles() + Vector3{-kRecoilDegrees, 0, 0});
}

void PlayerController::Update() {
  DragPanel* panel = _dragPanel.Get();
  if (!panel) {
    _mouseLooking = false;
    return;
  }
  // The right button looks from wherever it goes down away from the interface. The pointer's move
  // in the frame of the press is not a drag (as the look pad's first sample): a cursor that comes
  // back into the window elsewhere, or a scripted press, would jump the view.
  const bool pressed = Input::GetMouseButtonDown(1);
  if (pressed) _mouseLooking = !EventSystem::IsPointerOverUi();
  if (!Input::GetMouseButton(1)) _mouseLooking = false;
  Vector2 delta = panel->Delta();
  if (_mouseLooking && !pressed && Time::timeScale() != 0) {
    // "Mouse X/Y" are pixels times 0.1.
    delta = delta + Vector2{Input::GetAxis("Mouse X"), -Input::GetAxis("Mouse Y")} * (10 * _mouseLookSensitivity);
  }
  Look(delta);
}

FS_REGISTER_COMPONENT(PlayerController) {
  type.Field("_pivotTransform", &PlayerController::_pivotTransform)
      .Field("_dragPanel", &PlayerController::_dragPanel)
      .Field("_yawBound", &PlayerController::_yawBound)
      .Field("_pitchBound", &PlayerController::_pitchBound)
      .Field("_mouseLookSensitivity", &PlayerController::_mouseLookSensitivity);
}

}  // namespace fs::GamePlay
