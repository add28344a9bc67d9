/*
 * Start sets up the manager and begins spawning, then Update turns each new left press into one
 * shot along a camera ray.
 */
#include "range/targets/TargetPractice.h"

#include "platform/core/Debug.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "range/targets/Shot.h"

namespace fs::GamePlay {

void TargetPractice::Start() {
  TargetManagerScript* manager = targetManager.Get();
  // Without a manager no targets are started, but Update still fires shots.
  if (!manager) {
    Debug::LogError("Target practice on '" + name() + "' has no target manager");
    return;
  }
  manager->Init();
  manager->StartCreating();
}

void TargetPractice::Update() {
  Camera* camera = Camera::main();
  // A press over the UI fires no shot.
  if (!camera || !Input::GetMouseButtonDown(0) || EventSystem::IsPointerOverUi()) return;
  Shoot(camera->ScreenPointToRay(Input::mousePosition()));
}

FS_REGISTER_COMPONENT(TargetPractice) { type.Field("targetManager", &TargetPractice::targetManager); }

}  // namespace fs::GamePlay
