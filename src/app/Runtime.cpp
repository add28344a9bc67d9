#include "app/Runtime.h"

#include <csignal>
#include <stdexcept>

#include "motion/InteractionDetector.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Debug.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/input/Input.h"
#include "platform/paint/ImGuiGlBackend.h"
#include "platform/paint/ImGuiPainter.h"
#include "platform/render/Camera.h"
#include "platform/services/DesktopServices.h"
#include "platform/storage/AppFolders.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Icons.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture.h"
#include "platform/storage/Files.h"
#include "platform/ui/Label.h"
#include "platform/ui/PlatformUi.h"

namespace fs {

namespace {
volatile std::sig_atomic_t g_stop = 0;
void RequestStop(int) { g_stop = 1; }
}  // namespace

void InstallStopSignals() {
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
}
bool StopSignalled() { return g_stop != 0; }

Platform::Platform() : painter(std::make_unique<ImGuiPainter>()), uiInput(std::make_unique<PlatformUiInput>()) {}
Platform::~Platform() {
  SetUiInput(nullptr);
  TextMeasure::Set({});
}

void InstallPlatform(World& world, Platform& platform) {
  world.beforeFrameHooks.push_back(&Input::NewFrame);
  // The first touch when there is one, else the mouse: a finger and the mouse both drag parts.
  SetPlatformPointerSource([] {
    if (Input::touchCount() > 0) return Input::GetTouch(0).position;
    Vector3 m = Input::mousePosition();
    return Vector2{m.x, m.y};
  });
  SetUiInput(platform.uiInput.get());
  // Layout measures with the painter's font in both modes, so headless runs lay out as the window does.
  ImGuiPainter* painter = platform.painter.get();
  TextMeasure::Set([painter](std::string_view text, float size) { return painter->MeasureText(text, size, 0).x; });

  DesktopServiceSettings services;
  services.appDataFolder = AppFolders::persistentDataPath();
  services.picturesFolder = AppFolders::profilePicturesPath();  // a profile keeps its pictures too
  services.application.quit = [&platform] { platform.quitRequested = true; };
  InstallDesktopServices(services, world);
}

void InstallHeadless(World& world) {
  // Headless frames are never drawn: a screenshot is a plain frame of the screen's size.
  world.endOfFrameHooks.push_back([] { ScreenCapture::Answer(&ScreenCapture::BlankFrame); });
}

int RunWindowed(World& world, Platform& platform, int frames, const std::string& screenshot) {
  try {
    DesktopOptions options;
    options.maxFrames = frames;
    options.frameCap = platform.frameCap;
    options.stopRequested = [&platform] { return StopSignalled() || platform.quitRequested; };
    DesktopWindow window(options);
    AudioDevice::Open();  // falls back to silence by itself; headless runs mix nothing
    GlRenderer renderer;
    ImGuiPainter& painter = *platform.painter;
    ImGuiGlBackend paintBackend(painter);
    painter.SetTextureResolver([&](const std::shared_ptr<Texture2D>& t) { return renderer.TextureHandle(t); });
    UiResources resources;
    resources.sprite = [](const std::string& name) { return SpriteLibrary::Find(name); };
    resources.texture = [](const std::string& name) { return TextureLibrary::Find(name); };
    int drawn = 0;
    int ran = window.Run(world, [&](int width, int height) {
      std::vector<RenderView> views;
      for (Camera* c : Camera::allCameras()) views.push_back(c->renderView());
      renderer.Render(std::move(views), width, height);
      painter.BeginFrame(width, height);
      PaintUi(painter, CollectDrawCommands(), resources);
      painter.EndFrame();
      paintBackend.Render();
      ScreenCapture::Answer([&] { return renderer.ReadPixels(width, height); });
      if (!screenshot.empty() && ++drawn == frames) {
        std::vector<uint8_t> png = renderer.ReadPixels(width, height)->EncodeToPNG();
        Files::WriteAllBytes(screenshot, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
      }
    });
    painter.SetTextureResolver({});
    AudioDevice::Close();
    return ran;
  } catch (const std::exception& e) {
    AudioDevice::Close();
    Debug::LogError(e.what());
    return -1;
  }
}

}  // namespace fs
