// The platform services the game runs on, wired once for both modes: input before every frame,
// widget input and text measurement, and in a window the renderer and the interface painter.
#pragma once

#include <functional>
#include <string>

#include <memory>

namespace fs {

class World;
class ImGuiPainter;
class PlatformUiInput;

struct Platform {
  Platform();
  ~Platform();
  std::unique_ptr<ImGuiPainter> painter;  // measures text in both modes; paints in a window
  std::unique_ptr<PlatformUiInput> uiInput;
  bool quitRequested = false;  // set by the application service's Quit; the loops end on it
  int frameCap = 60;           // frames per second in the window; 0 for none
};

// SIGINT and SIGTERM ask the game to stop: both loops end as if the window were closed.
void InstallStopSignals();
bool StopSignalled();

// Hooks input into the frame loop, the drag detectors' pointer and the widgets, and installs the
// desktop's device services (analytics into the app data folder).
void InstallPlatform(World& world, Platform& platform);
// What headless runs need instead of a window: screenshots answered with a plain frame.
void InstallHeadless(World& world);
// Opens the window and runs frames until it closes or `frames` ran (-1: no limit). Returns frames run,
// or -1 when the window cannot open (the reason is logged).
// `screenshot`: when not empty, the last frame (of `frames`) is written there as a PNG.
int RunWindowed(World& world, Platform& platform, int frames, const std::string& screenshot = "");
// Opens the window and calls `run` (a scenario), drawing every frame the world steps meanwhile.
// Returns what `run` returned, or -1 when the window cannot open (the reason is logged).
int RunWithWindow(World& world, Platform& platform, const std::function<int()>& run);

}  // namespace fs
