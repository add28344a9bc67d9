// Fieldstrip entry point: the desktop game, or the same game headless for tests and scenarios.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

#include "app/Runtime.h"
#include "app/Version.h"
#include "app/scenario/ScenarioRunner.h"
#include "core/GameManager.h"
#include "economy/EconomyTemplates.h"
#include "economy/ResourceManager.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/audio/SoundCache.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/data/FormatAssets.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/data/Validate.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"
#include "sharing/SharingTemplates.h"
#include "ui/PopUpTemplates.h"

namespace {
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

int FormatAssets(const std::filesystem::path& root) {
  fs::FormatReport r = fs::FormatAssetFiles(root);
  for (auto& p : r.problems) std::printf("error: %s\n", p.ToString().c_str());
  std::printf("{\"rewritten\":%d,\"unchanged\":%d,\"problems\":%zu}\n", r.rewritten, r.unchanged, r.problems.size());
  return r.problems.empty() ? 0 : 1;
}

// Checked before the run, so a bad path does not cost the run it would end.
std::string ScreenshotPathProblem(const std::string& path) {
  std::error_code ec;
  std::filesystem::path file = std::filesystem::absolute(path, ec);
  if (ec) return ec.message();
  if (std::filesystem::is_directory(file, ec)) return "it is a folder";
  std::filesystem::path folder = file.parent_path();
  if (!std::filesystem::is_directory(folder, ec)) return "no folder '" + folder.string() + "'";
  if (access(folder.c_str(), W_OK | X_OK) != 0) return "the folder '" + folder.string() + "' is not writable";
  if (std::filesystem::exists(file, ec) && access(file.c_str(), W_OK) != 0) return "the file is not writable";
  return "";
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "error: %s\n", message.c_str());
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Fieldstrip - build guns part by part, work their mechanisms, take them to the range."};
  cli.set_version_flag("--version", std::string("fieldstrip ") + FIELDSTRIP_VERSION);
  bool headless = false, validate = false, format = false;
  int frames = -1;
  std::string profile, scenario, assets, screenshot;
  cli.add_flag("--headless", headless, "Run without a window (tests, scenarios, machines without a display)");
  cli.add_option("--frames", frames, "Stop after this many frames")
      ->check(CLI::Validator([](std::string& v) { return v.starts_with('-') ? "must be 0 or more, not " + v : ""; },
                             "", "non-negative"));
  cli.add_option("--profile", profile, "Keep data, cache and preferences under this folder");
  int frameCap = 60;
  cli.add_option("--frame-cap", frameCap, "Frames per second at most in the window (0: no cap)")->check(CLI::Range(0, 1000));
  cli.add_option("--assets", assets, "Use the scenes, templates and data under this folder");
  cli.add_flag("--validate-assets", validate, "Load every scene, template and data file, print every problem, and exit");
  cli.add_flag("--format-assets", format, "Rewrite the assets' JSON files in their kept layout (content unchanged), and exit");
  cli.add_option("--scenario", scenario, "Run this scenario script (see docs/scenarios.md) and exit")->check(CLI::ExistingFile);
  cli.add_option("--screenshot", screenshot, "With a window and --frames: write the last frame to this PNG file");
  CLI11_PARSE(cli, argc, argv);

  auto folderProblem = [&](const fs::IOException& e) {
    if (profile.empty()) return Fail(std::string("cannot use the data folders: ") + e.what());
    return Fail("cannot use profile folder '" + profile + "': " + e.what());
  };
  try {
    if (!profile.empty()) fs::AppFolders::UseProfile(profile);
  } catch (const fs::IOException& e) {
    return folderProblem(e);
  }
  fs::Resources resources(assets.empty() ? DefaultAssets(argv[0]) : std::filesystem::path(assets));
  if (format) return FormatAssets(resources.root());
  fs::ProvideGeneratedSounds(resources);
  fs::ProvidePopUpTemplates(resources);
  fs::ProvideEconomyTemplates(resources);
  fs::ProvideSharingTemplates(resources);
  if (validate) return Validate(resources);
  try {
    resources.scenes();  // the game needs its folder and a first scene
  } catch (const fs::LoadError& e) {
    for (auto& p : e.problems()) std::fprintf(stderr, "error: %s\n", p.ToString().c_str());
    return 1;
  }
  for (auto& f : resources.failedDataFiles())
    for (auto& p : f.problems) fs::Debug::LogError(p.ToString());
  try {
    // The folders are made now, so one that cannot be made is reported here and not midway.
    fs::AppFolders::persistentDataPath();
    fs::AppFolders::preferencesFile();
    fs::SoundCache::SetFolder(std::filesystem::path(fs::AppFolders::temporaryCachePath()) / "sounds");
  } catch (const fs::IOException& e) {
    return folderProblem(e);
  }

  if (!screenshot.empty()) {
    if (frames < 1) return Fail("--screenshot needs --frames N (at least 1): the last of them is written");
    if (std::string why = ScreenshotPathProblem(screenshot); !why.empty())
      return Fail("cannot write the screenshot '" + screenshot + "': " + why);
  }
  if (!headless && !fs::DisplayAvailable()) {
    std::printf("No display found: running headless.\n");
    headless = true;
  }
  if (!screenshot.empty() && (headless || !scenario.empty()))
    return Fail("--screenshot needs a window: headless runs draw nothing");
  fs::InstallStopSignals();
  fs::World world;
  fs::Platform platform;
  platform.frameCap = frameCap;
  fs::InstallPlatform(world, platform);
  fs::GameManager::SetCoinPayout([](int coins) { fs::ResourceManager::AddCoins(coins); });
  fs::GameManager::SetRangeLevelSource([](const std::string& gunId) -> std::optional<int> {
    if (!fs::ResourceManager::Instance()) return std::nullopt;
    const fs::GamePlay::Level* level = fs::ResourceManager::GetLevelForGun(gunId);
    return level ? std::optional<int>(level->LevelNo()) : std::nullopt;
  });
  fs::SceneManager scenes(world, resources);
  // The game opens on the first scene of the list; a failure is logged and leaves an empty scene.
  if (scenes.sceneCountInBuildSettings() > 0) scenes.LoadScene(0);

  if (headless || !scenario.empty()) fs::InstallHeadless(world);
  if (!scenario.empty()) {
    std::ifstream script(scenario);
    fs::ScenarioRunner runner(world, scenes, std::cout, std::cerr);
    int rc = runner.Run(script, scenario);
    world.SendApplicationQuit();
    return rc;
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
    for (; ran < frames && !fs::StopSignalled() && !platform.quitRequested; ++ran) world.Step(kFrame);
  } else {  // paced like the game, until interrupted
    auto next = std::chrono::steady_clock::now();
    for (; !fs::StopSignalled() && !platform.quitRequested; ++ran) {
      world.Step(kFrame);
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
  world.SendApplicationQuit();
  std::printf("{\"frames\":%d}\n", ran);
  return 0;
}
