/*
 * Turns SetOn, SetOff, Toggle and SetActive into one activeSelf change on the object that Target
 * picks, and registers them as operations for data to call. The target is looked up again on each
 * call.
 */
#include "ui/ObjectSwitch.h"

#include "platform/data/TypeRegistry.h"

namespace fs {

SceneObject* ObjectSwitch::Target() {
  SceneObject* t = target.Get();
  return t ? t : &sceneObject();
}

void ObjectSwitch::SetActive(bool active) { Target()->SetActive(active); }
void ObjectSwitch::Toggle() {
  SceneObject* t = Target();
  t->SetActive(!t->activeSelf());
}

FS_REGISTER_COMPONENT(ObjectSwitch) {
  type.Field("target", &ObjectSwitch::target);
  type.Operation("SetOn", &ObjectSwitch::SetOn)
      .Operation("SetOff", &ObjectSwitch::SetOff)
      .Operation("Toggle", &ObjectSwitch::Toggle)
      .Operation("SetActive", &ObjectSwitch::SetActive);
}

}  // namespace fs
