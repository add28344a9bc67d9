/*
 * Turns scripted pointer, key and text calls into per-frame answers. A momentary action stores the
 * number of the frame it belongs to, and its query compares that number with the current frame, so
 * nothing has to be reset when a frame ends. Position and the held state last until the next call
 * changes them.
 */
#include "platform/ui/UiInput.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace fs {

namespace {
ScriptedUiInput g_builtIn;
IUiInput* g_input = nullptr;
}  // namespace

IUiInput& CurrentUiInput() { return g_input ? *g_input : g_builtIn; }
void SetUiInput(IUiInput* input) { g_input = input; }

// With frame 41 just finished, a call between frames is stamped 42; a call made while 41 is still
// running is stamped 41.
long long ScriptedUiInput::TargetFrame() {
  bool inFrame = World::HasCurrent() && World::Current().inFrame();
  return Time::frameCount() + (inFrame ? 0 : 1);
}

void ScriptedUiInput::MoveTo(Vector2 position) {
  _position = position;
  _moved = true;
}
void ScriptedUiInput::Press() {
  _held = true;
  _pressFrame = TargetFrame();
}
void ScriptedUiInput::Release() {
  _held = false;
  _releaseFrame = TargetFrame();
}
void ScriptedUiInput::Scroll(Vector2 delta) {
  _scroll = delta;
  _scrollFrame = TargetFrame();
}
void ScriptedUiInput::PressBack() { _backFrame = TargetFrame(); }
void ScriptedUiInput::Type(std::string text) {
  long long f = TargetFrame();
  // Text and keys share one stamp, so the first call for a new frame must empty both; later calls
  // for that frame append.
  if (_textFrame != f) _text.clear(), _keys.clear();
  _textFrame = f;
  _text += text;
}
void ScriptedUiInput::PressKey(UiKey key) {
  long long f = TargetFrame();
  if (_textFrame != f) _text.clear(), _keys.clear();
  _textFrame = f;
  _keys.push_back(key);
}

// A touch still counts as present in its release frame, although _held is already false by then.
bool ScriptedUiInput::pointerPresent() const {
  if (!_moved) return false;
  return !touchLike || _held || pointerReleasedThisFrame();
}
bool ScriptedUiInput::pointerPressedThisFrame() const { return _pressFrame == Time::frameCount(); }
bool ScriptedUiInput::pointerReleasedThisFrame() const { return _releaseFrame == Time::frameCount(); }
Vector2 ScriptedUiInput::scrollDelta() const { return _scrollFrame == Time::frameCount() ? _scroll : Vector2{}; }
bool ScriptedUiInput::backPressedThisFrame() const { return _backFrame == Time::frameCount(); }
std::string ScriptedUiInput::typedText() const { return _textFrame == Time::frameCount() ? _text : std::string(); }
std::vector<UiKey> ScriptedUiInput::keysPressed() const {
  return _textFrame == Time::frameCount() ? _keys : std::vector<UiKey>{};
}

}  // namespace fs
