/*
 * Swings a target between two local rotations when it is tapped. Update finds a new touch on the
 * target outside the inspect and build modes, Swing picks the direction from _rotated and flips
 * it, and SwingRoutine plays the click and blends the rotation over several frames. While
 * _isRotating is set, further taps and calls to Swing are ignored.
 */
#include "activity/RotateController.h"

#include <algorithm>

#include "activity/LevelManager.h"
#include "activity/MyCamera.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace fs {

void RotateController::Start() {
  // The angles are converted once here, so later changes to startRot or endRot have no effect.
  _sRot = Quaternion::Euler(startRot);
  _eRot = Quaternion::Euler(endRot);
}

void RotateController::Update() {
  Build::LevelManager* manager = Build::LevelManager::Instance();
  if (!manager || manager->CurrentMode() == Mode::InspectMode || manager->CurrentMode() == Mode::BuildMode) return;
  if (Input::touchCount() == 0 || Input::GetTouch(0).phase != TouchPhase::Began) return;
  Camera* main = Camera::main();
  Transform* target = targetTransform.Get();
  if (!main || !target || _isRotating) return;
  const Touch touch = Input::GetTouch(0);
  auto hit = Physics::Raycast(main->ScreenPointToRay(Vector3(touch.position.x, touch.position.y, 0)), 100, Physics::AllLayers);
  // The collider must sit on the target itself; one on a child object doesn't count.
  if (hit && hit->collider && &hit->collider->transform() == target) Swing();
}

void RotateController::Swing() {
  if (_isRotating) return;
  // With _rotated false the swing runs from endRot to startRot, and with it true the other way.
  if (_rotated) {
    _rotated = false;
    StartRoutine(SwingRoutine(_sRot, _eRot));
  } else {
    _rotated = true;
    StartRoutine(SwingRoutine(_eRot, _sRot));
  }
}

Routine RotateController::SwingRoutine(Quaternion from, Quaternion to) {
  if (Camera* main = Camera::main(); main && clickSound) AudioSource::PlayClipAtPoint(clickSound.Get(), main->transform().position());
  _isRotating = true;
  // A plain normalised blend, not a spherical one: the swings are short.
  for (float t = 0;;) {
    // Time is added before drawing and capped at 1, so the last step lands exactly on the end
    // rotation: 0.4, 0.8, then 1.2 drawn as 1.
    t += Time::deltaTime() / kSwingSeconds;
    if (Transform* target = targetTransform.Get()) target->SetLocalRotation(Quaternion::Lerp(from, to, std::min(t, 1.0f)));
    if (t >= 1) break;
    co_await NextFrame{};
  }
  _isRotating = false;
}

FS_REGISTER_COMPONENT(RotateController) {
  type.Field("targetTransform", &RotateController::targetTransform)
      .Field("startRot", &RotateController::startRot)
      .Field("endRot", &RotateController::endRot)
      .Field("clickSound", &RotateController::clickSound);
}

}  // namespace fs
