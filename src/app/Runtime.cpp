#include "app/Runtime.h"

#include <stdexcept>

#include "motion/InteractionDetector.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/input/Input.h"
#include "platform/paint/ImGuiGlBackend.h"
#include "platform/paint/ImGuiPainter.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"

namespace fs {

void InstallInput(World& world) {
  world.beforeFrameHooks.push_back(&Input::NewFrame);
  // The first touch when there is one, else the mouse: a finger and the mouse both drag parts.
  SetPlatformPointerSource([] {
    if (Input::touchCount() > 0) return Input::GetTouch(0).position;
    Vector3 m = Input::mousePosition();
    return Vector2{m.x, m.y};
  });
}

int RunWindowed(World& world, int frames) {
  try {
    DesktopOptions options;
    options.maxFrames = frames;
    DesktopWindow window(options);
    GlRenderer renderer;
    ImGuiPainter painter;
    ImGuiGlBackend paintBackend(painter);
    painter.SetTextureResolver([&](const std::shared_ptr<Texture2D>& t) { return renderer.TextureHandle(t); });
    return window.Run(world, [&](int width, int height) {
      Screen::SetSize(width, height);
      std::vector<RenderView> views;
      for (Camera* c : Camera::allCameras()) views.push_back(c->renderView());
      renderer.Render(std::move(views), width, height);
      painter.BeginFrame(width, height);
      painter.EndFrame();
      paintBackend.Render();
    });
  } catch (const std::exception& e) {
    Debug::LogError(e.what());
    return -1;
  }
}

}  // namespace fs
