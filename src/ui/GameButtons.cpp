/*
 * Pointer events go to the platform button first, and the extra state and notices follow from
 * there.
 */
#include "ui/GameButtons.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Registration.h"

namespace fs {

void SelectableButton::ShowSelected(bool value) {
  SetSelected(value);
  if (Image* background = GetComponent<Image>()) background->color = value ? selectedColor : normalColor;
}

// With an indicator configured, its active flag is the state itself and the private flag is not
// read.
bool ToggleButton::IsOn() const {
  if (SceneObject* c = _checkedGO.Get()) return c->activeSelf();
  return _isOnWithoutIndicator;
}

// Setting the value it already has raises no event. Otherwise the state is stored first, so
// ValueChanged listeners see the new value in IsOn.
void ToggleButton::SetIsOn(bool value) {
  if (value == IsOn()) return;
  if (SceneObject* c = _checkedGO.Get())
    c->SetActive(value);
  else
    _isOnWithoutIndicator = value;
  ValueChanged.Invoke(this, value);
}

void ToggleButton::OnPointerClick(PointerEventData& e) {
  // A click on a button that cannot be pressed changes nothing.
  if (!IsInteractable()) return;
  Button::OnPointerClick(e);
  // The flip comes before Clicked, so its listeners see the new state. With AutoControl off a
  // click leaves the state alone, and a listener can call SetIsOn.
  if (AutoControl) SetIsOn(!IsOn());
  Clicked.Invoke(this);
}

void PressButton::OnPointerDown(PointerEventData& e) {
  Button::OnPointerDown(e);
  // Tested on the way down and again on the way up, so a button disabled while held reports the
  // press but not the release.
  if (IsInteractable()) onPointerDown.Invoke();
}

void PressButton::OnPointerUp(PointerEventData& e) {
  Button::OnPointerUp(e);
  if (IsInteractable()) onPointerUp.Invoke();
}

FS_REGISTER_COMPONENT(ToggleButton) {
  RegisterSelectableFields(type);
  type.Field("onClick", &ToggleButton::onClickCalls).Field("_checkedGO", &ToggleButton::_checkedGO).Field("AutoControl", &ToggleButton::AutoControl);
  type.Operation("Press", &ToggleButton::Press).Operation("SetIsOn", &ToggleButton::SetIsOn);
}

FS_REGISTER_COMPONENT(SelectableButton) {
  RegisterSelectableFields(type);
  type.Field("onClick", &SelectableButton::onClickCalls)
      .Field("normalColor", &SelectableButton::normalColor)
      .Field("selectedColor", &SelectableButton::selectedColor);
  type.Operation("Press", &SelectableButton::Press).Operation("SetSelected", &SelectableButton::SetSelected);
}

FS_REGISTER_COMPONENT(PressButton) {
  RegisterSelectableFields(type);
  type.Field("onClick", &PressButton::onClickCalls);
  type.Operation("Press", &PressButton::Press);
}

}  // namespace fs
