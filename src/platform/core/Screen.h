// The one screen (the window's drawable area, or the headless runner's pretend screen), in pixels.
// Cameras, canvases and the pinch emulation all read it; the window sets it when its size changes.
#pragma once

namespace fs {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);  // 1280 x 720 until set; non-positive sizes are refused
  // Whether frames are drawn (a window with its renderer); headless runs draw nothing, so what only
  // a render target could show has to fall back.
  static bool drawn();
  static void SetDrawn(bool drawn);
};

}  // namespace fs
