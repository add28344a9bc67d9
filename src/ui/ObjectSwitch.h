// ObjectSwitch: switches a configured scene object on and off, so that button wiring in data can
// show and hide any object (the registry calls components, not objects).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace fs {

class ObjectSwitch : public Component {
  FS_COMPONENT(ObjectSwitch)

 public:
  Ref<SceneObject> target;  // its own object when unset

  void SetOn() { SetActive(true); }
  void SetOff() { SetActive(false); }
  void Toggle();
  void SetActive(bool active);

 private:
  SceneObject* Target();
};

}  // namespace fs
