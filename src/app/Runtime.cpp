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
#include "platform/render/GlPassTimes.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Icons.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/RenderSettings.h"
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
  world.endOfFrameHooks.push_back([] {
    ScreenCapture::AnswerScene(&ScreenCapture::BlankFrame);
    ScreenCapture::Answer(&ScreenCapture::BlankFrame);
  });
}

namespace {
// What a window needs to draw the game: the renderer, the interface painter and its resources.
struct WindowDrawing {
  GlRenderer renderer;
  ImGuiPainter& painter;
  ImGuiGlBackend paintBackend;
  UiResources resources;

  explicit WindowDrawing(Platform& platform) : painter(*platform.painter), paintBackend(painter) {
    RenderSettings::cacheFolder = AppFolders::temporaryCachePath();  // where the baked environment is kept
    painter.SetTextureResolver([this](const std::shared_ptr<Texture2D>& t) { return renderer.TextureHandle(t); });
    resources.sprite = [](const std::string& name) { return SpriteLibrary::Find(name); };
    resources.texture = [](const std::string& name) { return TextureLibrary::Find(name); };
    Screen::SetDrawn(true);
  }
  ~WindowDrawing() {
    Screen::SetDrawn(false);
    painter.SetTextureResolver({});
  }

  void Draw(int width, int height) {
    std::vector<RenderView> views;
    for (Camera* c : Camera::allCameras()) views.push_back(c->renderView());
    gl::PassTimes::FrameStart();
    renderer.Render(std::move(views), width, height);
    ScreenCapture::AnswerScene([&] { return renderer.ReadPixels(width, height); });
    painter.BeginFrame(width, height);
    PaintUi(painter, CollectDrawCommands(), resources);
    painter.EndFrame();
    paintBackend.Render();
    gl::PassTimes::Mark("interface");
    ScreenCapture::Answer([&] { return renderer.ReadPixels(width, height); });
  }
};

DesktopOptions WindowOptions(const Platform& platform, int frames) {
  DesktopOptions options;
  options.maxFrames = frames;
  options.frameCap = platform.frameCap;
  // SIGINT, SIGTERM and the game's own quit end the window as closing it does.
  options.stopRequested = [&platform] { return StopSignalled() || platform.quitRequested; };
  return options;
}
}  // namespace

int RunWindowed(World& world, Platform& platform, int frames, const std::string& screenshot) {
  try {
    DesktopWindow window(WindowOptions(platform, frames));
    AudioDevice::Open();  // falls back to silence by itself; headless runs mix nothing
    WindowDrawing drawing(platform);
    int drawn = 0;
    int ran = window.Run(world, [&](int width, int height) {
      drawing.Draw(width, height);
      if (!screenshot.empty() && ++drawn == frames) {
        std::vector<uint8_t> png = drawing.renderer.ReadPixels(width, height)->EncodeToPNG();
        Files::WriteAllBytes(screenshot, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
      }
    });
    AudioDevice::Close();
    return ran;
  } catch (const std::exception& e) {
    AudioDevice::Close();
    Debug::LogError(e.what());
    return -1;
  }
}

int RunWithWindow(World& world, Platform& platform, const std::function<int()>& run) {
  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<WindowDrawing> drawing;
  try {
    window = std::make_unique<DesktopWindow>(WindowOptions(platform, -1));
    drawing = std::make_unique<WindowDrawing>(platform);
  } catch (const std::exception& e) {
    Debug::LogError(e.what());
    return -1;
  }
  // Every stepped frame is drawn at its end, so screenshots show the frame as the player saw it.
  world.endOfFrameHooks.push_back([&] { window->Present(world, [&](int w, int h) { drawing->Draw(w, h); }); });
  int rc = run();
  world.endOfFrameHooks.pop_back();
  return rc;
}

}  // namespace fs
