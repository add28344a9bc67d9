// The input the widget layer reads: one pointer (mouse or first touch), the Back key and typed text.
// "This frame" queries refer to the frame being run. The desktop backend implements IUiInput from
// its events; ScriptedUiInput is driven by tests and scenarios between frames.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Vector.h"

namespace fs {

enum class UiKey { Backspace, Delete, Left, Right, Home, End, Return, Escape };

class IUiInput {
 public:
  virtual ~IUiInput() = default;
  virtual bool pointerPresent() const = 0;    // a mouse is there, or a finger touches
  virtual Vector2 pointerPosition() const = 0;  // screen pixels, origin lower left
  virtual bool pointerHeld() const = 0;
  virtual bool pointerPressedThisFrame() const = 0;
  virtual bool pointerReleasedThisFrame() const = 0;
  virtual Vector2 scrollDelta() const = 0;
  virtual bool backPressedThisFrame() const = 0;
  virtual std::string typedText() const = 0;         // characters typed this frame (UTF-8)
  virtual std::vector<UiKey> keysPressed() const = 0;  // editing keys that went down this frame
};

// The input the widgets read; a ScriptedUiInput with no pointer until one is set.
IUiInput& CurrentUiInput();
// Installs an input (not owned); nullptr restores the built-in one.
void SetUiInput(IUiInput* input);

// Input for tests and scenarios. Calls made between frames take effect in the next frame; calls made
// during a frame, in that frame.
class ScriptedUiInput final : public IUiInput {
 public:
  // Mouse-like pointers stay present; touch-like ones exist only while held.
  bool touchLike = false;

  void MoveTo(Vector2 position);
  void Press();
  void Release();
  void Scroll(Vector2 delta);
  void PressBack();
  void Type(std::string text);
  void PressKey(UiKey key);

  bool pointerPresent() const override;
  Vector2 pointerPosition() const override { return _position; }
  bool pointerHeld() const override { return _held; }
  bool pointerPressedThisFrame() const override;
  bool pointerReleasedThisFrame() const override;
  Vector2 scrollDelta() const override;
  bool backPressedThisFrame() const override;
  std::string typedText() const override;
  std::vector<UiKey> keysPressed() const override;

 private:
  static long long TargetFrame();
  bool _moved = false;
  Vector2 _position{-1, -1};
  bool _held = false;
  long long _pressFrame = -1, _releaseFrame = -1, _backFrame = -1, _scrollFrame = -1, _textFrame = -1;
  Vector2 _scroll;
  std::string _text;
  std::vector<UiKey> _keys;
};

}  // namespace fs
