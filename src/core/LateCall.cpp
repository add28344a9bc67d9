/*
 * Create picks the host and Call starts the polling routine, which owns both functions until the
 * condition holds and then ends in CompleteAndDestroy.
 */
#include "core/LateCall.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

LateCall& LateCall::Create(SceneObject* host) {
  if (host) return host->AddComponent<LateCall>();
  LateCall& call = SceneObject::Create("LateCall").AddComponent<LateCall>();
  call.isMineSceneObject = true;
  return call;
}

void LateCall::Call(Condition condition, std::function<void()> onFinished) {
  StartRoutine(Wait(std::move(condition), std::move(onFinished)));
}

void LateCall::CompleteAndDestroy(const std::function<void()>& onFinished) {
  // The callback runs before the removal, so it still finds the component and its scene object in
  // place.
  if (onFinished) onFinished();
  // Destroying a host that was passed in would take its other components along.
  if (isMineSceneObject)
    Destroy(&sceneObject());
  else
    Destroy(this);
}

Routine LateCall::Wait(Condition condition, std::function<void()> onFinished) {
  while (!condition()) co_await NextFrame{};
  CompleteAndDestroy(onFinished);
}

FS_REGISTER_COMPONENT(LateCall) { type.Field("isMineSceneObject", &LateCall::isMineSceneObject); }

}  // namespace fs
