// InputField: one line of editable text. A click focuses it; while focused, typed text goes in at
// the caret and the editing keys move or delete; Return, or a press elsewhere, ends the edit
// (onEndEdit). Its text shows in textComponent, the placeholder while the text is empty.
#pragma once

#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"

namespace fs {

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
  FS_COMPONENT(InputField)

 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber };

  Ref<Label> textComponent;
  Ref<Graphic> placeholder;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // 0: no limit (counted in characters)
  bool readOnly = false;
  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;

  const std::string& text() const { return _text; }
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  bool isFocused() const { return _focused; }
  int caretPosition() const { return _caret; }  // in characters
  void SetCaretPosition(int pos);

  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override {}
  void OnDeselect() override { DeactivateInputField(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool Accepts(const std::string& current, size_t bytePos, char32_t c) const;
  void Insert(const std::string& typed);
  void ShowText();
  std::string _text;
  int _caret = 0;
  bool _focused = false;
};

}  // namespace fs
