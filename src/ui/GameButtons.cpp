#include "ui/GameButtons.h"

#include "platform/core/SceneObject.h"

namespace fs {

bool ToggleButton::IsOn() const {
  if (SceneObject* c = _checkedGO.Get()) return c->activeSelf();
  return _isOnWithoutIndicator;
}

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
  if (AutoControl) SetIsOn(!IsOn());
  Clicked.Invoke(this);
}

void PressButton::OnPointerDown(PointerEventData& e) {
  Button::OnPointerDown(e);
  if (IsInteractable()) onPointerDown.Invoke();
}

void PressButton::OnPointerUp(PointerEventData& e) {
  Button::OnPointerUp(e);
  if (IsInteractable()) onPointerUp.Invoke();
}

}  // namespace fs
