#include "platform/ui/InputField.h"
#include "platform/ui/Registration.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiInput.h"

namespace fs {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

int CharCount(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
  return n;
}

size_t ByteOffset(const std::string& s, int chars) {
  size_t i = 0;
  for (int n = 0; i < s.size() && n < chars; ++n) {
    ++i;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
  }
  return i;
}

}  // namespace

void InputField::Awake() {
  Selectable::Awake();
  ShowText();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::SetTextWithoutNotify(std::string value) {
  if (characterLimit > 0 && CharCount(value) > characterLimit) value.resize(ByteOffset(value, characterLimit));
  _text = std::move(value);
  _caret = std::min(_caret, CharCount(_text));
  ShowText();
}

void InputField::SetText(std::string value) {
  std::string old = _text;
  SetTextWithoutNotify(std::move(value));
  if (_text != old) onValueChanged.Invoke(_text);
}

void InputField::SetCaretPosition(int pos) { _caret = Mathf::Clamp(pos, 0, CharCount(_text)); }

void InputField::ActivateInputField() {
  if (!IsInteractable() || _focused) return;
  _focused = true;
  _caret = CharCount(_text);
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&sceneObject());
}

void InputField::DeactivateInputField() {
  if (!_focused) return;
  _focused = false;
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &sceneObject())
    es->SetSelectedGameObject(nullptr);
  onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

bool InputField::Accepts(const std::string& current, size_t bytePos, char32_t c) const {
  switch (contentType) {
    case ContentType::Standard: return c >= 0x20 || c >= 0x80;
    case ContentType::IntegerNumber:
      if (c >= '0' && c <= '9') return true;
      return c == '-' && bytePos == 0 && current.find('-') == std::string::npos;
    case ContentType::DecimalNumber:
      if (c >= '0' && c <= '9') return true;
      if (c == '-') return bytePos == 0 && current.find('-') == std::string::npos;
      return c == '.' && current.find('.') == std::string::npos;
  }
  return false;
}

void InputField::Insert(const std::string& typed) {
  std::string text = _text;
  int caret = _caret;
  size_t i = 0;
  while (i < typed.size()) {
    size_t len = 1;
    while (i + len < typed.size() && IsContinuation(static_cast<unsigned char>(typed[i + len]))) ++len;
    unsigned char first = static_cast<unsigned char>(typed[i]);
    char32_t c = first < 0x80 ? first : 0x80;
    if (characterLimit > 0 && CharCount(text) >= characterLimit) break;
    size_t at = ByteOffset(text, caret);
    if (Accepts(text, at, c)) {
      text.insert(at, typed.substr(i, len));
      ++caret;
    }
    i += len;
  }
  _caret = caret;
  SetText(text);
}

void InputField::Update() {
  if (!_focused || readOnly) return;
  IUiInput& in = CurrentUiInput();
  std::string typed = in.typedText();
  if (!typed.empty()) Insert(typed);
  for (UiKey k : in.keysPressed()) {
    int n = CharCount(_text);
    switch (k) {
      case UiKey::Backspace:
        if (_caret > 0) {
          size_t a = ByteOffset(_text, _caret - 1), b = ByteOffset(_text, _caret);
          --_caret;
          SetText(_text.substr(0, a) + _text.substr(b));
        }
        break;
      case UiKey::Delete:
        if (_caret < n) {
          size_t a = ByteOffset(_text, _caret), b = ByteOffset(_text, _caret + 1);
          SetText(_text.substr(0, a) + _text.substr(b));
        }
        break;
      case UiKey::Left: _caret = std::max(0, _caret - 1); break;
      case UiKey::Right: _caret = std::min(n, _caret + 1); break;
      case UiKey::Home: _caret = 0; break;
      case UiKey::End: _caret = n; break;
      case UiKey::Return:
      case UiKey::Escape: DeactivateInputField(); return;
    }
  }
}

void InputField::ShowText() {
  if (Label* l = textComponent.Get()) l->text = _text;
  if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
}

FS_REGISTER_COMPONENT(InputField) {
  using C = InputField::ContentType;
  type.Enum<C>({{"Standard", C::Standard}, {"IntegerNumber", C::IntegerNumber}, {"DecimalNumber", C::DecimalNumber}});
  RegisterSelectableFields(type);
  type.Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("contentType", &InputField::contentType)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("readOnly", &InputField::readOnly);
  type.Operation("SetText", &InputField::SetText)
      .Operation("ActivateInputField", &InputField::ActivateInputField)
      .Operation("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace fs
