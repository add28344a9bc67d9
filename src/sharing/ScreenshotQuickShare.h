// ScreenshotQuickShare: one button that shares the frame as drawn, with no panel in between.
#pragma once

#include "platform/core/Component.h"

namespace fs {

class ScreenshotQuickShare : public Component {
  FS_COMPONENT(ScreenshotQuickShare)

 public:
  static constexpr const char* SHARE_SUBJECT = "Check This!";

  bool isFocus = true;  // whether the app has input focus

  // Captures once the current frame has been drawn, writes it to the cache folder and shares it.
  void ShareScreenshot();

 protected:
  void OnApplicationFocus(bool focused) override { isFocus = focused; }
};

}  // namespace fs
