// Input state of the current frame: touches, mouse, pointer axes and keys.
// Backends (the SDL window, the scenario runner, tests) feed raw events through InputFeed; the frame
// loop calls Input::NewFrame() before the frame's updates, which turns them into this frame's state.
// Without real touches the mouse stands in: the left button is the first finger; right-drag and the
// wheel make a two-finger pinch about the pointer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"

namespace fs {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, origin bottom-left
  Vector2 deltaPosition;  // since the previous frame
  float deltaTime = 0;    // since the previous change of this touch
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

enum class KeyCode {
  None, Escape, Return, Space, Backspace, Delete, Tab, Home, End,
  LeftArrow, RightArrow, UpArrow, DownArrow, F11, LeftShift, LeftControl
};

class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);  // index < touchCount()
  static const std::vector<Touch>& touches();

  static Vector3 mousePosition();  // pixels, origin bottom-left
  static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mouseScrollDelta();
  static bool mousePresent();

  // "Mouse X", "Mouse Y" (pointer motion this frame in pixels times the usual sensitivity of 0.1),
  // "Mouse ScrollWheel", "Horizontal" and "Vertical" (arrow keys, -1...1). Unknown names read 0.
  static float GetAxis(std::string_view name);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool backPressed() { return GetKeyDown(KeyCode::Escape); }  // the Back key
  static const std::string& inputString();  // text typed this frame

  static void NewFrame();  // frame loop: turn the fed events into this frame's state
  static void Reset();     // nothing pressed, no touches (fresh world)
};

// Raw events, in pixels with the origin at the bottom-left of the window.
class InputFeed {
 public:
  static void MouseMoved(Vector2 position);
  static void MouseButton(int button, bool pressed);
  static void MouseWheel(float delta);
  static void Key(KeyCode key, bool pressed);
  static void Text(std::string_view utf8);
  // Real touch devices: down, move and up of a finger.
  static void Finger(int fingerId, Vector2 position, bool down);
  static void FingerUp(int fingerId);
};

}  // namespace fs
