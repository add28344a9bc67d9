// Screenshots: a request is answered with the frame as drawn (the game window's backend reads it
// after drawing) or, headless, with a plain frame of the screen's size, since nothing is drawn.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace fs {

class ScreenCapture {
 public:
  using Callback = std::function<void(std::shared_ptr<Texture2D>)>;
  // Answered once the current frame has been drawn.
  static void CaptureScreenshotAsTexture(Callback onCaptured);
  static bool pending();

  // Backend side: the window answers after drawing; headless runs answer at the frame's end.
  static void Answer(const std::function<std::shared_ptr<Texture2D>()>& readFrame);
  static std::shared_ptr<Texture2D> BlankFrame();
};

}  // namespace fs
