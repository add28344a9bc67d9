// PositionerDependObject: moves to the mount of whichever part variant is active (a muzzle device
// follows the barrel that is fitted) and tells the gun whether that variant silences it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace fs {

class EventEmitter;
class SceneObject;
class Transform;

class PositionerDependObject : public Component {
  FS_COMPONENT(PositionerDependObject)

 public:
  struct EventEmitterGoAndTargetTransform {
    Ref<EventEmitter> eventEmitter;
    Ref<Transform> targetTransform;
    bool isSilencer = false;
  };
  std::vector<EventEmitterGoAndTargetTransform> eventEmitterGoAndTargets;  // configured

  PositionerDependObject() = default;
  PositionerDependObject(const PositionerDependObject& other) : Component(other), eventEmitterGoAndTargets(other.eventEmitterGoAndTargets) {}

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnEmitterActivated(SceneObject* activated);
};

}  // namespace fs
