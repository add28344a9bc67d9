/*
 * Turns raw events into one steady picture of the input per frame. InputFeed writes into the fed
 * half of a single global State; NewFrame moves that into the frame half and clears the one-shot
 * events. The query methods, apart from mousePresent, read the frame half, so their answers stay
 * the same until the next NewFrame, and an event fed after NewFrame shows one frame later. The
 * touch list is rebuilt each time, from real fingers while one is tracked and otherwise from the
 * mouse.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/core/Errors.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

namespace fs {
namespace {

constexpr int kButtons = 3;
constexpr float kAxisSensitivity = 0.1f;
constexpr float kWheelPinchPixels = 40.0f;  // finger spread change per wheel notch

// An entry lives from the first down event of its id until the first NewFrame that finds `down`
// false.
struct FingerState {
  Vector2 position;
  Vector2 lastReported;
  bool down = true;
  bool began = true;
  float lastChange = 0;
};

struct PinchEmulation {
  bool active = false;
  bool fromWheel = false;
  Vector2 center;
  float spread = 0;
  float startMouseY = 0;
  int idleFrames = 0;
};

struct State {
  // fed since the last frame
  Vector2 mouse;
  bool mouseSeen = false;
  bool held[kButtons] = {};
  // Latched until the next NewFrame, so a press and release between two frames is still seen
  // although `held` is false again by then.
  bool downEvent[kButtons] = {}, upEvent[kButtons] = {};
  float wheel = 0;
  std::set<KeyCode> keysHeld, keysDownEvent, keysUpEvent;
  std::string text;
  std::map<int, FingerState> fingers;

  // this frame
  Vector2 frameMouse, mouseDelta;
  bool frameHeld[kButtons] = {}, frameDown[kButtons] = {}, frameUp[kButtons] = {};
  float frameWheel = 0;
  std::set<KeyCode> frameKeys, frameKeysDown, frameKeysUp;
  std::string frameText;
  std::vector<Touch> touches;

  // mouse-as-finger emulation
  bool leftTouch = false;
  bool leftTouchEnding = false;
  Vector2 leftLast;
  float leftLastChange = 0;
  PinchEmulation pinch;
  Vector2 pinchLast[2];
  float pinchChanged[2] = {};
  bool pinchEnding = false;
};
State g;

// Builds one entry of the touch list. `lastChange` refers to the touch's own stored time and is
// updated here. A touch that begins has no earlier position, so its delta and time are zero.
// Callers pass Moved for a touch that is still down: from (10, 10) to (13, 14) it stays Moved with
// delta (3, 4), with a zero delta it becomes Stationary.
Touch MakeTouch(int id, Vector2 pos, Vector2 last, TouchPhase phase, float& lastChange) {
  Touch t;
  t.fingerId = id;
  t.position = pos;
  t.deltaPosition = phase == TouchPhase::Began ? Vector2{} : pos - last;
  float now = static_cast<float>(Time::unscaledTime());
  t.deltaTime = phase == TouchPhase::Began ? 0.0f : now - lastChange;
  if (phase != TouchPhase::Stationary) lastChange = now;
  if (phase == TouchPhase::Moved && t.deltaPosition.sqrMagnitude() == 0) t.phase = TouchPhase::Stationary;
  else t.phase = phase;
  return t;
}

void RealTouches() {
  for (auto it = g.fingers.begin(); it != g.fingers.end();) {
    FingerState& f = it->second;
    TouchPhase phase = f.began ? TouchPhase::Began : (!f.down ? TouchPhase::Ended : TouchPhase::Moved);
    g.touches.push_back(MakeTouch(it->first, f.position, f.lastReported, phase, f.lastChange));
    f.lastReported = f.position;
    f.began = false;
    // erase returns the following entry, so the iterator advances exactly once on either branch.
    if (!f.down) it = g.fingers.erase(it);
    else ++it;
  }
}

// Places the two fingers level with the centre, one `spread` to each side, so the gap between them
// is twice the spread. The positions are kept as the base of the next frame's deltas.
void PinchTouches(bool begin) {
  Vector2 a = g.pinch.center - Vector2{g.pinch.spread, 0};
  Vector2 b = g.pinch.center + Vector2{g.pinch.spread, 0};
  TouchPhase phase = begin ? TouchPhase::Began : (g.pinchEnding ? TouchPhase::Ended : TouchPhase::Moved);
  g.touches.push_back(MakeTouch(0, a, g.pinchLast[0], phase, g.pinchChanged[0]));
  g.touches.push_back(MakeTouch(1, b, g.pinchLast[1], phase, g.pinchChanged[1]));
  g.pinchLast[0] = a;
  g.pinchLast[1] = b;
}

void EmulatedTouches() {
  // The left button is the first finger.
  if (g.leftTouchEnding) {
    // The end held back from the frame before: the same position again, so the delta is zero.
    g.touches.push_back(MakeTouch(0, g.leftLast, g.leftLast, TouchPhase::Ended, g.leftLastChange));
    g.leftTouch = g.leftTouchEnding = false;
    return;
  }
  // A left press during a pinch starts no touch. Both gestures use finger id 0, so they must not
  // overlap; likewise the early returns for the left finger keep a pinch from starting while it is
  // down.
  if (g.frameDown[0] && !g.pinch.active) {
    g.leftTouch = true;
    g.touches.push_back(MakeTouch(0, g.frameMouse, g.frameMouse, TouchPhase::Began, g.leftLastChange));
    g.leftLast = g.frameMouse;
    if (!g.frameHeld[0]) g.leftTouchEnding = true;  // pressed and released within one frame: ends next frame
    return;
  }
  if (g.leftTouch) {
    bool ending = !g.frameHeld[0];
    g.touches.push_back(MakeTouch(0, g.frameMouse, g.leftLast, ending ? TouchPhase::Ended : TouchPhase::Moved,
                                  g.leftLastChange));
    g.leftLast = g.frameMouse;
    if (ending) g.leftTouch = false;
    return;
  }

  // Right-drag or the wheel is a two-finger pinch about the pointer.
  float baseSpread = static_cast<float>(Screen::width()) * 0.1f;
  // The Ended touches went out last frame. Clearing the pinch only now, ahead of the start check,
  // lets a new one begin in this same frame.
  if (g.pinchEnding) {
    g.pinch = {};
    g.pinchEnding = false;
  }
  if (!g.pinch.active && (g.frameDown[1] || g.frameWheel != 0)) {
    g.pinch.active = true;
    g.pinch.fromWheel = !g.frameDown[1];
    g.pinch.center = g.frameMouse;
    g.pinch.spread = baseSpread;
    g.pinch.startMouseY = g.frameMouse.y;
    PinchTouches(true);
    return;
  }
  if (!g.pinch.active) return;
  if (g.pinch.fromWheel) {
    if (g.frameWheel != 0) {
      // On a screen 1280 wide the spread starts at 128. A wheel value of 1 makes it 168, moving
      // the fingers from 256 to 336 pixels apart. The floor of 4 keeps them from meeting or
      // crossing.
      g.pinch.spread = std::max(4.0f, g.pinch.spread + g.frameWheel * kWheelPinchPixels);
      g.pinch.idleFrames = 0;
    } else if (++g.pinch.idleFrames >= 2) {
      // The second frame in a row without wheel movement ends the pinch, so notches with one quiet
      // frame between them stay one gesture.
      g.pinchEnding = true;
    }
  } else {
    // Measured from where the drag started, not added up per frame: with a base of 128, a pointer
    // 50 pixels above its start gives 178, and back at the start gives 128 again. Dragging up
    // spreads the fingers.
    g.pinch.spread = std::max(4.0f, baseSpread + (g.frameMouse.y - g.pinch.startMouseY));
    if (!g.frameHeld[1]) g.pinchEnding = true;
  }
  PinchTouches(false);
}

}  // namespace

void Input::NewFrame() {
  // Must come before frameMouse is overwritten, as it still holds the previous frame's position.
  g.mouseDelta = g.mouse - g.frameMouse;
  g.frameMouse = g.mouse;
  for (int b = 0; b < kButtons; ++b) {
    g.frameDown[b] = g.downEvent[b];
    g.frameUp[b] = g.upEvent[b];
    g.frameHeld[b] = g.held[b];
    g.downEvent[b] = g.upEvent[b] = false;
  }
  g.frameWheel = g.wheel;
  g.wheel = 0;
  // Copied, not swapped: held keys carry over to later frames, while the down and up sets below
  // are emptied after one.
  g.frameKeys = g.keysHeld;
  g.frameKeysDown.swap(g.keysDownEvent);
  g.frameKeysUp.swap(g.keysUpEvent);
  g.keysDownEvent.clear();
  g.keysUpEvent.clear();
  g.frameText.swap(g.text);
  g.text.clear();

  g.touches.clear();
  if (!g.fingers.empty())
    RealTouches();
  else
    EmulatedTouches();
}

// Also drops events fed but not yet turned into a frame. A button still physically down counts as
// released until it is pressed anew.
void Input::Reset() { g = State{}; }

int Input::touchCount() { return static_cast<int>(g.touches.size()); }
Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) throw ArgumentException("Index out of bounds.");
  return g.touches[static_cast<size_t>(index)];
}
// The list is refilled in place by NewFrame, so copy what must outlive the frame.
const std::vector<Touch>& Input::touches() { return g.touches; }

Vector3 Input::mousePosition() { return {g.frameMouse.x, g.frameMouse.y, 0}; }
// frameDown counts too, so a click shorter than a frame reads as pressed for that one frame.
bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && (g.frameHeld[b] || g.frameDown[b]); }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && g.frameDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && g.frameUp[b]; }
Vector2 Input::mouseScrollDelta() { return {0, g.frameWheel}; }
bool Input::mousePresent() { return g.mouseSeen; }

float Input::GetAxis(std::string_view name) {
  if (name == "Mouse X") return g.mouseDelta.x * kAxisSensitivity;
  if (name == "Mouse Y") return g.mouseDelta.y * kAxisSensitivity;
  if (name == "Mouse ScrollWheel") return g.frameWheel * kAxisSensitivity;
  // Opposite arrows cancel: with left and right both held the axis is 1 - 1 = 0.
  auto key = [](KeyCode k) { return g.frameKeys.count(k) ? 1.0f : 0.0f; };
  if (name == "Horizontal") return key(KeyCode::RightArrow) - key(KeyCode::LeftArrow);
  if (name == "Vertical") return key(KeyCode::UpArrow) - key(KeyCode::DownArrow);
  return 0;
}

bool Input::GetKey(KeyCode k) { return g.frameKeys.count(k) || g.frameKeysDown.count(k); }
bool Input::GetKeyDown(KeyCode k) { return g.frameKeysDown.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return g.frameKeysUp.count(k) > 0; }
const std::string& Input::inputString() { return g.frameText; }

void InputFeed::MouseMoved(Vector2 position) {
  g.mouse = position;
  g.mouseSeen = true;
}
// Only changes of state make an event, so a repeated press or a release without a press leaves no
// trace. Buttons outside 0 to 2 are ignored.
void InputFeed::MouseButton(int button, bool pressed) {
  if (button < 0 || button >= kButtons) return;
  if (pressed && !g.held[button]) g.downEvent[button] = true;
  if (!pressed && g.held[button]) g.upEvent[button] = true;
  g.held[button] = pressed;
}
void InputFeed::MouseWheel(float delta) { g.wheel += delta; }
// Auto-repeat of a held key adds no further down event, because the key is already in keysHeld.
void InputFeed::Key(KeyCode key, bool pressed) {
  bool was = g.keysHeld.count(key) > 0;
  if (pressed && !was) {
    g.keysDownEvent.insert(key);
    g.keysHeld.insert(key);
  } else if (!pressed && was) {
    g.keysUpEvent.insert(key);
    g.keysHeld.erase(key);
  }
}
void InputFeed::Text(std::string_view utf8) { g.text.append(utf8); }
void InputFeed::Finger(int fingerId, Vector2 position, bool down) {
  auto it = g.fingers.find(fingerId);
  if (it == g.fingers.end()) {
    // An unknown finger that is not down has nothing to end, so no entry is made.
    if (!down) return;
    FingerState f;
    f.position = f.lastReported = position;
    g.fingers.emplace(fingerId, f);
    return;
  }
  it->second.position = position;
  // Only marked here; the entry is removed in RealTouches, once the frame has read it.
  if (!down) it->second.down = false;
}
void InputFeed::FingerUp(int fingerId) {
  auto it = g.fingers.find(fingerId);
  if (it != g.fingers.end()) it->second.down = false;
}

}  // namespace fs
