/*
 * Captures the screen, writes the picture to the cache folder as PNG and hands the file's path to
 * the share service, all inside the capture callback, with failures going to the log.
 */
#include "sharing/ScreenshotQuickShare.h"

#include <exception>
#include <memory>

#include "platform/core/Debug.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture.h"
#include "platform/services/Application.h"
#include "platform/services/Services.h"
#include "platform/services/Share.h"
#include "sharing/ScreenshotFiles.h"

namespace fs {

void ScreenshotQuickShare::ShareScreenshot() {
  // The callback captures nothing from the component, so it does not depend on the button still
  // existing when the picture arrives.
  ScreenCapture::CaptureScreenshotAsTexture([](std::shared_ptr<Texture2D> picture) {
    if (!picture) return;
    // WritePng throws when the file cannot be written; the catch turns that into a log line
    // instead of letting it escape into the capture code.
    try {
      std::string path = ScreenshotFiles::QuickSharePicturePath();
      ScreenshotFiles::WritePng(*picture, path);
      picture.reset();  // the file is all that is needed now
      ShareOutcome outcome = Services::share().ShareFile(path, SHARE_SUBJECT, Services::application().productName(),
                                                         ScreenshotFiles::PNG_MIME_TYPE);
      if (!outcome.ok) Debug::LogError("Sharing the screenshot failed: " + outcome.message);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Sharing the screenshot failed: ") + e.what());
    }
  });
}

FS_REGISTER_COMPONENT(ScreenshotQuickShare) {
  type.Field("isFocus", &ScreenshotQuickShare::isFocus);
  type.Operation("ShareScreenshot", &ScreenshotQuickShare::ShareScreenshot);
}

}  // namespace fs
