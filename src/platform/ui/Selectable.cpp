#include "platform/ui/Selectable.h"
#include "platform/ui/Registration.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace fs {

void Selectable::Awake() { RectTransform::Ensure(sceneObject()); }

void Selectable::SetInteractable(bool value) {
  _interactable = value;
  ApplyTransition();
}

bool Selectable::IsInteractable() const { return _interactable && isActiveAndEnabled(); }

Selectable::State Selectable::currentState() const {
  if (!_interactable) return State::Disabled;
  if (_down) return State::Pressed;
  if (_inside) return State::Highlighted;
  return State::Normal;
}

namespace {

// The texts a selectable owns: those under it, down to the next selectable, which owns its own.
void TintTexts(const Transform& t, const Graphic* except, Color tint, bool top) {
  if (!top && t.sceneObject().GetComponent<Selectable>()) return;
  if (Label* label = t.sceneObject().GetComponent<Label>(); label && label != except) label->SetTint(tint);
  for (size_t i = 0; i < t.childCount(); ++i) TintTexts(t.GetChild(i), except, tint, false);
}

}  // namespace

void Selectable::ApplyTransition() {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.Get();
  if (!g) g = GetComponent<Graphic>();
  Color c = colors.normalColor;
  switch (currentState()) {
    case State::Normal: c = colors.normalColor; break;
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
  }
  if (g) g->SetTint(c * colors.colorMultiplier);
  // A darker background alone hardly shows on dark panels: a disabled control's text fades as well.
  TintTexts(transform(), g, currentState() == State::Disabled ? Color{1, 1, 1, kDisabledTextAlpha} : Color::white(), true);
}

void Selectable::OnDisable() {
  _inside = _down = false;
  ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  _inside = true;
  ApplyTransition();
}
void Selectable::OnPointerExit(PointerEventData&) {
  _inside = false;
  ApplyTransition();
}
void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  _down = true;
  ApplyTransition();
}
void Selectable::OnPointerUp(PointerEventData&) {
  _down = false;
  ApplyTransition();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsInteractable()) return;
  InvokeAll(onClickCalls);
  onClick.Invoke();
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  _isOn = value;
  ShowGraphic();
}

void Toggle::SetIsOn(bool value) {
  if (value == _isOn) return;
  SetIsOnWithoutNotify(value);
  InvokeAll(onValueChangedCalls, value);
  onValueChanged.Invoke(value);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!_isOn);
}

// A check mark on an object of its own goes with that object, so what it holds (the knob of a switch)
// shows and hides with it; one on the toggle's object or above it can only be switched itself.
void Toggle::ShowGraphic() {
  Graphic* g = graphic.Get();
  if (!g) return;
  if (transform().IsChildOf(g->transform())) {
    g->SetEnabled(_isOn);
    return;
  }
  g->SetEnabled(true);
  g->sceneObject().SetActive(_isOn);
}

FS_REGISTER_RECORD(ColorBlock) {
  type.Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

FS_REGISTER_COMPONENT(Button) {
  RegisterSelectableFields(type);
  type.Field("onClick", &Button::onClickCalls);
  type.Operation("Press", &Button::Press);
}

struct ToggleRegistration {
  static constexpr auto isOn = &Toggle::_isOn;
};

FS_REGISTER_COMPONENT(Toggle) {
  RegisterSelectableFields(type);
  type.Field("graphic", &Toggle::graphic).Field("isOn", ToggleRegistration::isOn).Field("onValueChanged", &Toggle::onValueChangedCalls);
  type.Operation("SetIsOn", &Toggle::SetIsOn).Operation("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

}  // namespace fs
