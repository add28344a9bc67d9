/*
 * Queues screenshot callbacks in two lists, one for the finished frame and one for the scene
 * without its interface, and empties a list when the backend answers it. The frame is read once
 * per answer and the same texture goes to each callback in the list, so one that edits its pixels
 * changes them for those after it.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/core/Screen.h"

namespace fs {
namespace {
std::vector<ScreenCapture::Callback>& Pending() {
  static std::vector<ScreenCapture::Callback> pending;
  return pending;
}
std::vector<ScreenCapture::Callback>& PendingScene() {
  static std::vector<ScreenCapture::Callback> pending;
  return pending;
}

void AnswerAll(std::vector<ScreenCapture::Callback>& pending, const ScreenCapture::ReadFrame& readFrame) {
  // With no request waiting, readFrame is not called, so ordinary frames pay for no readback.
  if (pending.empty()) return;
  std::vector<ScreenCapture::Callback> callbacks;
  callbacks.swap(pending);  // a callback may ask for the next frame
  auto frame = readFrame();
  for (auto& cb : callbacks) cb(frame);
}
}  // namespace

void ScreenCapture::CaptureScreenshotAsTexture(Callback onCaptured) {
  // Calling an empty std::function throws, so an empty callback is dropped here.
  if (onCaptured) Pending().push_back(std::move(onCaptured));
}

void ScreenCapture::CaptureSceneAsTexture(Callback onCaptured) {
  if (onCaptured) PendingScene().push_back(std::move(onCaptured));
}

bool ScreenCapture::pending() { return !Pending().empty() || !PendingScene().empty(); }

void ScreenCapture::AnswerScene(const ReadFrame& readFrame) { AnswerAll(PendingScene(), readFrame); }

void ScreenCapture::Answer(const ReadFrame& readFrame) { AnswerAll(Pending(), readFrame); }

std::shared_ptr<Texture2D> ScreenCapture::BlankFrame() {
  auto t = std::make_shared<Texture2D>(Screen::width(), Screen::height());
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, Color{0.11f, 0.12f, 0.14f, 1});
  t->Apply();
  return t;
}

}  // namespace fs
