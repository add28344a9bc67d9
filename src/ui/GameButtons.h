// Buttons with extra behaviour on top of the platform button:
//   ToggleButton     a button that is also an on/off switch shown by a checked indicator object
//   SelectableButton a button that remembers whether it is the selected one of a set
//   PressButton      a button that also reports the pointer going down and up on it
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace fs {

class ToggleButton : public Button {
  FS_COMPONENT(ToggleButton)

 public:
  Ref<SceneObject> _checkedGO;
  bool AutoControl = true;
  Event<ToggleButton*, bool> ValueChanged;
  Event<ToggleButton*> Clicked;

  bool IsOn() const;
  void SetIsOn(bool value);
  void OnPointerClick(PointerEventData& e) override;

 private:
  bool _isOnWithoutIndicator = false;  // the state when no indicator is configured
};

class SelectableButton : public Button {
  FS_COMPONENT(SelectableButton)

 public:
  Color normalColor = Color::white();
  Color selectedColor = Color::green();

  // Only stored: the colours are configured for the look, not applied.
  bool selected() const { return _selected; }
  void SetSelected(bool value) { _selected = value; }
  // Sets the flag and shows it: the button's background image takes the configured colour.
  void ShowSelected(bool value);

 private:
  bool _selected = false;
};

class PressButton : public Button {
  FS_COMPONENT(PressButton)

 public:
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
};

}  // namespace fs
