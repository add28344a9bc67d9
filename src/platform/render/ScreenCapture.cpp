#include "platform/render/ScreenCapture.h"

#include "platform/core/Screen.h"

namespace fs {
namespace {
std::vector<ScreenCapture::Callback>& Pending() {
  static std::vector<ScreenCapture::Callback> pending;
  return pending;
}
}  // namespace

void ScreenCapture::CaptureScreenshotAsTexture(Callback onCaptured) {
  if (onCaptured) Pending().push_back(std::move(onCaptured));
}

bool ScreenCapture::pending() { return !Pending().empty(); }

void ScreenCapture::Answer(const std::function<std::shared_ptr<Texture2D>()>& readFrame) {
  if (Pending().empty()) return;
  std::vector<Callback> callbacks;
  callbacks.swap(Pending());  // a callback may ask for the next frame
  auto frame = readFrame();
  for (auto& cb : callbacks) cb(frame);
}

std::shared_ptr<Texture2D> ScreenCapture::BlankFrame() {
  auto t = std::make_shared<Texture2D>(Screen::width(), Screen::height());
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, Color{0.11f, 0.12f, 0.14f, 1});
  t->Apply();
  return t;
}

}  // namespace fs
