// Fieldstrip entry point: the desktop game, or the same game headless for tests and scenarios.
#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "app/Runtime.h"
#include "app/Version.h"
#include "app/scenario/ScenarioRunner.h"
#include "core/GameManager.h"
#include "economy/ResourceManager.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/data/Validate.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void RequestStop(int) { g_stop = 1; }

// The assets folder: next to the binary when installed, else the source tree's.
std::filesystem::path DefaultAssets(const char* argv0) {
  std::error_code ec;
  auto beside = std::filesystem::absolute(argv0, ec).parent_path() / "assets";
  if (!ec && std::filesystem::is_directory(beside / "scenes", ec)) return beside;
  return FIELDSTRIP_SOURCE_ASSETS;
}

int Validate(fs::Resources& resources) {
  fs::World world;
  fs::ValidationReport r = fs::ValidateAssets(resources, world);
  for (auto& p : r.problems) std::printf("error: %s\n", p.ToString().c_str());
  std::printf("{\"scenes\":%d,\"templates\":%d,\"dataFiles\":%d,\"problems\":%zu}\n", r.scenes, r.templates, r.dataFiles,
              r.problems.size());
  return r.problems.empty() ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Fieldstrip - build guns part by part, work their mechanisms, take them to the range."};
  cli.set_version_flag("--version", std::string("fieldstrip ") + FIELDSTRIP_VERSION);
  bool headless = false, validate = false;
  int frames = -1;
  std::string profile, scenario, assets, screenshot;
  cli.add_flag("--headless", headless, "Run without a window (tests, scenarios, machines without a display)");
  cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--profile", profile, "Keep data, cache and preferences under this folder");
  int frameCap = 60;
  cli.add_option("--frame-cap", frameCap, "Frames per second at most in the window (0: no cap)")->check(CLI::Range(0, 1000));
  cli.add_option("--assets", assets, "Use the scenes, templates and data under this folder");
  cli.add_flag("--validate-assets", validate, "Load every scene, template and data file, print every problem, and exit");
  cli.add_option("--scenario", scenario,
                 "Run this scenario script (see docs/scenarios.md) and exit; drawn in a window unless --headless")
      ->check(CLI::ExistingFile);
  cli.add_option("--screenshot", screenshot, "With a window and --frames: write the last frame to this PNG file");
  CLI11_PARSE(cli, argc, argv);

  if (!profile.empty()) {
    try {
      fs::AppFolders::UseProfile(profile);
    } catch (const fs::IOException& e) {
      std::fprintf(stderr, "error: cannot use profile folder '%s': %s\n", profile.c_str(), e.what());
      return 1;
    }
  }
  fs::Resources resources(assets.empty() ? DefaultAssets(argv[0]) : std::filesystem::path(assets));
  fs::ProvideGeneratedSounds(resources);
  if (validate) return Validate(resources);

  if (!headless && !fs::DisplayAvailable()) {
    std::printf("No display found: running headless.\n");
    headless = true;
  }
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  fs::World world;
  fs::Platform platform;
  platform.frameCap = frameCap;
  fs::InstallPlatform(world, platform);
  fs::GameManager::SetCoinPayout([](int coins) { fs::ResourceManager::AddCoins(coins); });
  fs::SceneManager scenes(world, resources);
  // The game opens on the first scene of the list; a failure is logged and leaves an empty scene.
  if (scenes.sceneCountInBuildSettings() > 0) scenes.LoadScene(0);

  if (headless) fs::InstallHeadless(world);
  if (!scenario.empty()) {
    std::ifstream script(scenario);
    fs::ScenarioRunner runner(world, scenes, std::cout, std::cerr);
    // With a display the scenario plays in the window (unless --headless), drawing every frame.
    auto run = [&] { return runner.Run(script, scenario); };
    int rc = headless ? run() : fs::RunWithWindow(world, platform, run);
    world.SendApplicationQuit();
    return rc < 0 ? 1 : rc;
  }

  if (!headless) {
    int ran = fs::RunWindowed(world, platform, frames, screenshot);
    if (ran < 0) return 1;
    world.SendApplicationQuit();
    std::printf("{\"frames\":%d}\n", ran);
    return 0;
  }

  constexpr float kFrame = 1.0f / 60.0f;
  int ran = 0;
  if (frames >= 0) {  // as fast as possible: tests and scenarios
    for (; ran < frames && !g_stop && !platform.quitRequested; ++ran) world.Step(kFrame);
  } else {  // paced like the game, until interrupted
    auto next = std::chrono::steady_clock::now();
    for (; !g_stop && !platform.quitRequested; ++ran) {
      world.Step(kFrame);
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
  world.SendApplicationQuit();
  std::printf("{\"frames\":%d}\n", ran);
  return 0;
}
