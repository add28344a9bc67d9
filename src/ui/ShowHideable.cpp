/*
 * Implements showing as the active state of the panel's own scene object. Show and Hide both go
 * through the virtual SetShowing, so an override of it changes them too.
 */
#include "ui/ShowHideable.h"
#include "platform/data/TypeRegistry.h"

#include "platform/core/SceneObject.h"

namespace fs {

bool ShowHideable::Showing() const { return sceneObject().activeSelf(); }
void ShowHideable::SetShowing(bool showing) { sceneObject().SetActive(showing); }

void ShowHideable::Show(bool, std::function<void()> onFinished) {
  if (Showing()) return;
  SetShowing(true);
  // Called after the switch, so the callback already sees the new state.
  if (onFinished) onFinished();
}

void ShowHideable::Hide(bool, std::function<void()> onFinished) {
  if (!Showing()) return;
  SetShowing(false);
  if (onFinished) onFinished();
}

FS_REGISTER_COMPONENT(ShowHideable) { type.Operation("Exit", &ShowHideable::Exit).Operation("SetShowing", &ShowHideable::SetShowing); }

}  // namespace fs
