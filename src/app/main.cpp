// Fieldstrip entry point: the desktop game, or the same game headless for tests and scenarios.
#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <string>

#include "app/Version.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "app/Runtime.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void RequestStop(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Fieldstrip - build guns part by part, work their mechanisms, take them to the range."};
  cli.set_version_flag("--version", std::string("fieldstrip ") + FIELDSTRIP_VERSION);
  bool headless = false;
  int frames = -1;
  std::string profile;
  cli.add_flag("--headless", headless, "Run without a window (tests, scenarios, machines without a display)");
  cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--profile", profile, "Keep data, cache and preferences under this folder");
  CLI11_PARSE(cli, argc, argv);

  if (!profile.empty()) {
    try {
      fs::AppFolders::UseProfile(profile);
    } catch (const fs::IOException& e) {
      std::fprintf(stderr, "error: cannot use profile folder '%s': %s\n", profile.c_str(), e.what());
      return 1;
    }
  }

  if (!headless && !fs::DisplayAvailable()) {
    std::printf("No display found: running headless.\n");
    headless = true;
  }
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  fs::World world;
  fs::Platform platform;
  fs::InstallPlatform(world, platform);

  if (!headless) {
    int ran = fs::RunWindowed(world, platform, frames);
    if (ran < 0) return 1;
    world.SendApplicationQuit();
    std::printf("{\"frames\":%d}\n", ran);
    return 0;
  }
  constexpr float kFrame = 1.0f / 60.0f;
  int ran = 0;
  if (frames >= 0) {  // as fast as possible: tests and scenarios
    for (; ran < frames && !g_stop; ++ran) world.Step(kFrame);
  } else {  // paced like the game, until interrupted
    auto next = std::chrono::steady_clock::now();
    for (; !g_stop; ++ran) {
      world.Step(kFrame);
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
  world.SendApplicationQuit();
  std::printf("{\"frames\":%d}\n", ran);
  return 0;
}
