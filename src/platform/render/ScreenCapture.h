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
  using ReadFrame = std::function<std::shared_ptr<Texture2D>()>;
  // Answered once the current frame has been drawn.
  static void CaptureScreenshotAsTexture(Callback onCaptured);
  // The same frame without its interface (a photo): read before the interface is drawn over it.
  static void CaptureSceneAsTexture(Callback onCaptured);
  static bool pending();

  // Backend side: the window answers after drawing the scene and again after the interface;
  // headless runs answer both at the frame's end.
  static void AnswerScene(const ReadFrame& readFrame);
  static void Answer(const ReadFrame& readFrame);
  static std::shared_ptr<Texture2D> BlankFrame();
};

}  // namespace fs
