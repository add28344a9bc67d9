// Selectable: the base of widgets the pointer presses. It tracks hover and press and tints its
// target graphic with the colour of the state (normal, highlighted, pressed, disabled); the tint is
// applied at once. Button raises onClick on a click; Toggle flips isOn and shows its check graphic.
#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/data/PersistentCallback.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvent.h"

namespace fs {

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  enum class Transition { None, ColorTint };
  static constexpr float kDisabledTextAlpha = 0.4f;  // the texts of a disabled control are tinted to this
  enum class State { Normal, Highlighted, Pressed, Disabled };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // the graphic on the same object when unset

  bool interactable() const { return _interactable; }
  void SetInteractable(bool value);
  State currentState() const;
  bool IsInteractable() const;  // interactable and active
  bool isPointerInside() const { return _inside; }
  bool isPointerDown() const { return _down; }

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnEnable() override { ApplyTransition(); }
  void OnDisable() override;
  void ApplyTransition();

 private:
  friend struct SelectableRegistration;
  bool _interactable = true;
  bool _inside = false;
  bool _down = false;
};

class Button : public Selectable, public IPointerClickHandler {
  FS_COMPONENT(Button)

 public:
  UiEvent<> onClick;
  std::vector<PersistentCallback> onClickCalls;  // configured in data; run before onClick's listeners

  void OnPointerClick(PointerEventData& e) override;
  // What a click does: raises onClick when interactable and active.
  void Press();
};

class Toggle : public Selectable, public IPointerClickHandler {
  FS_COMPONENT(Toggle)

 public:
  Ref<Graphic> graphic;  // the check mark, shown while on (with what its object holds)
  UiEvent<bool> onValueChanged;
  std::vector<PersistentCallback> onValueChangedCalls;  // configured in data; get the new state

  bool isOn() const { return _isOn; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Awake() override;

 private:
  friend struct ToggleRegistration;
  void ShowGraphic();
  bool _isOn = true;
};

}  // namespace fs
