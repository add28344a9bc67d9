// EventEmitter: tells listeners when its scene object becomes active or inactive.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace fs {

class EventEmitter : public Component {
  FS_COMPONENT(EventEmitter)

 public:
  Event<SceneObject*> OnEnableEvent;
  Event<SceneObject*> OnDisableEvent;

 protected:
  void OnEnable() override { OnEnableEvent.Invoke(&sceneObject()); }
  void OnDisable() override { OnDisableEvent.Invoke(&sceneObject()); }
};

}  // namespace fs
