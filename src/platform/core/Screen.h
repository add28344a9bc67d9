// The one screen (the window's drawable area, or the headless runner's pretend screen), in pixels.
// Cameras, canvases and the pinch emulation all read it; the window sets it when its size changes.
#pragma once

namespace fs {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);  // 1280 x 720 until set; non-positive sizes are refused
};

}  // namespace fs
