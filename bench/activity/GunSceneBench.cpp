// Whole windowed frames of the gun scene in simulate mode (the panel, its buttons and the gun on
// the bench) at 1280 x 720. Goal: 60 fps, 16.7 ms a frame. Run under a display:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/activity/gun_scene_bench [shot.png]
// Prints the mean frame time of the measured frames as JSON; with a file name, writes the last frame.
// `--no-ui` measures the same frames with the interface switched off, for the panels' share.
#include <chrono>
#include <cstdio>
#include <string>

#include "activity/gun/GunActivityUIManager.h"
#include "app/Runtime.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/desktop/DesktopWindow.h"

int main(int argc, char** argv) {
  using namespace fs;
  if (!DisplayAvailable()) {
    std::fprintf(stderr, "no display (run under xvfb-run)\n");
    return 1;
  }
  std::string shot = argc > 1 ? argv[1] : "";
  const bool noUi = shot == "--no-ui";
  if (noUi) shot.clear();
  Resources resources(FIELDSTRIP_SOURCE_ASSETS);
  ProvideGeneratedSounds(resources);
  World world;
  Platform platform;
  platform.frameCap = 0;
  InstallPlatform(world, platform);
  SceneManager scenes(world, resources);
  scenes.LoadScene("Gun Activity");  // opened on its own: the rig gun
  RunWindowed(world, platform, 30);
  auto* ui = SceneObject::Find("UI")->GetComponent<GunActivityUIManager>();
  ui->OnClickSimulatorBtn();
  RunWindowed(world, platform, 120);  // the camera glides home, uploads are done
  if (noUi) SceneObject::Find("UI/Main")->SetActive(false);
  constexpr int kFrames = 240;
  auto start = std::chrono::steady_clock::now();
  int ran = RunWindowed(world, platform, kFrames, shot);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("{\"frames\":%d,\"msPerFrame\":%.2f,\"mode\":\"%s\",\"ui\":%s}\n", ran, ms / ran, ModeName(ui->currentMode()),
              noUi ? "false" : "true");
  world.SendApplicationQuit();
  return 0;
}
