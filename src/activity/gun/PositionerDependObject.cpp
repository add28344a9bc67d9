/*
 * Keeps this object at the position of whichever listed part variant became active last. While
 * enabled it listens to each entry's emitter; on activation the matching entry supplies the
 * position and the silencer flag. Both are left unchanged until an emitter is active.
 */
#include "activity/gun/PositionerDependObject.h"

#include "mechanics/gun/Gun.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "ui/EventEmitter.h"

namespace fs {

void PositionerDependObject::OnEnable() {
  for (auto& entry : eventEmitterGoAndTargets)
    if (EventEmitter* e = entry.eventEmitter.Get()) e->OnEnableEvent.Add(this, &PositionerDependObject::OnEmitterActivated);
  // Variants already active raise no new event, so the current state is read once here. The first
  // active entry in list order wins, even if several are active.
  for (auto& entry : eventEmitterGoAndTargets) {
    EventEmitter* e = entry.eventEmitter.Get();
    if (e && e->sceneObject().activeInHierarchy()) {
      OnEmitterActivated(&e->sceneObject());
      return;
    }
  }
}

void PositionerDependObject::OnDisable() {
  for (auto& entry : eventEmitterGoAndTargets)
    if (EventEmitter* e = entry.eventEmitter.Get()) e->OnEnableEvent.Remove(this, &PositionerDependObject::OnEmitterActivated);
}

void PositionerDependObject::OnEmitterActivated(SceneObject* activated) {
  for (auto& entry : eventEmitterGoAndTargets) {
    EventEmitter* e = entry.eventEmitter.Get();
    // Entries are matched by the emitter's object; with duplicates the first one decides.
    if (!e || &e->sceneObject() != activated) continue;
    // Only the position is taken, not the rotation. An entry without a target still sets the
    // silencer flag.
    if (Transform* t = entry.targetTransform.Get()) transform().SetPosition(t->position());
    Gun::SetIsSilencer(entry.isSilencer);
    return;
  }
}

FS_REGISTER_RECORD(PositionerDependObject::EventEmitterGoAndTargetTransform) {
  type.Field("eventEmitter", &PositionerDependObject::EventEmitterGoAndTargetTransform::eventEmitter)
      .Field("targetTransform", &PositionerDependObject::EventEmitterGoAndTargetTransform::targetTransform)
      .Field("isSilencer", &PositionerDependObject::EventEmitterGoAndTargetTransform::isSilencer);
}

FS_REGISTER_COMPONENT(PositionerDependObject) {
  type.Field("eventEmitterGoAndTargets", &PositionerDependObject::eventEmitterGoAndTargets);
}

}  // namespace fs
