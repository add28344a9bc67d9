// The desktop backend: an SDL2 window with an OpenGL 3.3 core context, its events fed to the input
// state, window minimise/restore as app pause/resume, F11 for full screen, and the frame cap.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace fs {

class World;

struct DesktopOptions {
  std::string title = "Fieldstrip";
  int width = 1280;
  int height = 720;
  int frameCap = 60;  // frames per second; 0 for none
  int maxFrames = -1;  // stop after this many frames (-1: until the window closes)
  std::function<bool()> stopRequested;  // polled every frame, minimised too: true ends the run as closing does
};

class DesktopWindow {
 public:
  // Opens the window; throws std::runtime_error with SDL's reason when it cannot.
  explicit DesktopWindow(const DesktopOptions& options);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Runs the world frame by frame until the window closes (or maxFrames); returns frames run.
  // The frame is cleared, then `draw` renders into the current GL context before the swap.
  int Run(World& world, const std::function<void(int width, int height)>& draw);
  // One frame without stepping the world: events, clear, `draw`, swap. For drivers that step the
  // world themselves (a scenario drawn in the window); false once the window was closed.
  bool Present(World& world, const std::function<void(int width, int height)>& draw);
  void RequestQuit() { _quit = true; }

  int drawableWidth() const;
  int drawableHeight() const;

 private:
  void PumpEvents(World& world);
  void DrawAndSwap(const std::function<void(int, int)>& draw);
  struct Impl;
  std::unique_ptr<Impl> _impl;
  DesktopOptions _options;
  bool _quit = false;
};

// True when a display server is reachable (X11 or Wayland).
bool DisplayAvailable();

}  // namespace fs
