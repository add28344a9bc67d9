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
#include "platform/render/RenderSettings.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/ProfileLock.h"
#include "platform/storage/StorageNotice.h"
#include "ui/NoticeToast.h"
#include "sharing/SharingTemplates.h"
#include "ui/PopUpTemplates.h"

namespace {
// The assets folder: next to the binary when installed, else the source tree's.
std::filesystem::path DefaultAssets(const char* argv0) {
  // The error_code overloads report a bad path through ec instead of throwing, so a failed lookup
  // falls through to the source tree's folder.
  std::error_code ec;
  auto beside = std::filesystem::absolute(argv0, ec).parent_path() / "assets";
  // Started as /opt/game/fieldstrip, this tries /opt/game/assets. Looking for the scenes folder
  // inside it passes over an unrelated folder that is merely called assets.
  if (!ec && std::filesystem::is_directory(beside / "scenes", ec)) return beside;
  return FIELDSTRIP_SOURCE_ASSETS;
}

// A headless run that could not save ends with exit code 3 (unless it failed otherwise), after
// the last writes were tried.
int StorageVerdict(int rc) {
  fs::Preferences::Close();
  if (rc == 0 && fs::StorageNotice::any()) {
    std::fprintf(stderr, "error: progress could not be saved in this run (see the notices above)\n");
    return 3;
  }
  return rc;
}

// Loads into a world of its own, so the check needs none of the game's set-up in main. Problems
// come first, one a line, then a JSON summary; a single problem makes the exit code 1.
int Validate(fs::Resources& resources) {
  fs::World world;
  fs::ValidationReport r = fs::ValidateAssets(resources, world);
  for (auto& p : r.problems) std::printf("error: %s\n", p.ToString().c_str());
  std::printf("{\"scenes\":%d,\"templates\":%d,\"dataFiles\":%d,\"problems\":%zu}\n", r.scenes, r.templates, r.dataFiles,
              r.problems.size());
  return r.problems.empty() ? 0 : 1;
}

// The exit code depends on the problems alone: rewriting files counts as success, so 0 does not
// mean that nothing changed.
int FormatAssets(const std::filesystem::path& root) {
  fs::FormatReport r = fs::FormatAssetFiles(root);
  for (auto& p : r.problems) std::printf("error: %s\n", p.ToString().c_str());
  std::printf("{\"rewritten\":%d,\"unchanged\":%d,\"problems\":%zu}\n", r.rewritten, r.unchanged, r.problems.size());
  return r.problems.empty() ? 0 : 1;
}

// Checked before the run, so a bad path does not cost the run it would end.
std::string ScreenshotPathProblem(const std::string& path) {
  std::error_code ec;
  // Made absolute first, because a bare name such as "shot.png" has an empty parent path and would
  // fail the folder check.
  std::filesystem::path file = std::filesystem::absolute(path, ec);
  if (ec) return ec.message();
  if (std::filesystem::is_directory(file, ec)) return "it is a folder";
  std::filesystem::path folder = file.parent_path();
  if (!std::filesystem::is_directory(folder, ec)) return "no folder '" + folder.string() + "'";
  // Creating a file in a folder takes both write and search permission on it.
  if (access(folder.c_str(), W_OK | X_OK) != 0) return "the folder '" + folder.string() + "' is not writable";
  // A file that is not there yet is fine; one that is there will be overwritten, so it must be
  // writable itself.
  if (std::filesystem::exists(file, ec) && access(file.c_str(), W_OK) != 0) return "the file is not writable";
  return "";
}

// Returns the exit code 1, so that main can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "error: %s\n", message.c_str());
  return 1;
}
}  // namespace

// Sets up in a fixed order: command line, profile and its lock, assets, world and services, first
// scene. It then takes one of four ways to run: a scenario, the window, a counted headless run or
// an endless paced one. Formatting and validating assets leave early, before the game's world is
// made.
int main(int argc, char** argv) {
  CLI::App cli{"Fieldstrip - build guns part by part, work their mechanisms, take them to the range."};
  cli.set_version_flag("--version", std::string("fieldstrip ") + FIELDSTRIP_VERSION);
  bool headless = false, validate = false, format = false;
  // -1 stands for no limit: RunWindowed takes it as it is, and the headless part picks its loop by
  // it.
  int frames = -1;
  std::string profile, scenario, assets, screenshot, scene;
  cli.add_flag("--headless", headless, "Run without a window (tests, scenarios, machines without a display)");
  // The check reads the text before it is converted and turns down a leading minus, so "-1" cannot
  // be typed to mean no limit.
  cli.add_option("--frames", frames, "Stop after this many frames")
      ->check(CLI::Validator([](std::string& v) { return v.starts_with('-') ? "must be 0 or more, not " + v : ""; },
                             "", "non-negative"));
  cli.add_option("--profile", profile, "Keep data, cache and preferences under this folder");
  int frameCap = 60;
  cli.add_option("--frame-cap", frameCap, "Frames per second at most in the window (0: no cap)")->check(CLI::Range(0, 1000));
  float renderScale = 1.0f;
  cli.add_option("--render-scale", renderScale,
                 "Draw the 3D views at this fraction of the window's size (0.25 to 1), filtered up; the interface stays sharp")
      ->check(CLI::Range(0.25f, 1.0f));
  cli.add_option("--assets", assets, "Use the scenes, templates and data under this folder");
  cli.add_flag("--validate-assets", validate, "Load every scene, template and data file, print every problem, and exit");
  cli.add_flag("--format-assets", format, "Rewrite the assets' JSON files in their kept layout (content unchanged), and exit");
  cli.add_option("--scenario", scenario,
                 "Run this scenario script (see docs/scenarios.md) and exit; drawn in a window unless --headless")
      ->check(CLI::ExistingFile);
  cli.add_option("--scene", scene, "Open this scene of the list instead of the first (\"Mechanism Rig\")");
  cli.add_option("--screenshot", screenshot, "With a window and --frames: write the last frame to this PNG file");
  // This macro returns from main on a parse error, and also after --help or --version.
  CLI11_PARSE(cli, argc, argv);

  // A bad command line ends before anything on disk is touched (the profile's lock included).
  if (!screenshot.empty()) {
    if (headless || !scenario.empty()) return Fail("--screenshot needs a window: headless runs draw nothing");
    // RunWindowed writes the picture when its count of drawn frames equals this number. The count
    // starts at 1, so 0 or -1 would never match.
    if (frames < 1) return Fail("--screenshot needs --frames N (at least 1): the last of them is written");
    if (std::string why = ScreenshotPathProblem(screenshot); !why.empty())
      return Fail("cannot write the screenshot '" + screenshot + "': " + why);
  }

  // Shared by the two places that can fail on folders: choosing the profile, and making the data
  // folders further down.
  auto folderProblem = [&](const fs::IOException& e) {
    if (profile.empty()) return Fail(std::string("cannot use the data folders: ") + e.what());
    return Fail("cannot use profile folder '" + profile + "': " + e.what());
  };
  try {
    // Chosen before the lock is taken, as Acquire is told no folder and the lock is meant to be
    // one per profile.
    if (!profile.empty()) fs::AppFolders::UseProfile(profile);
  } catch (const fs::IOException& e) {
    return folderProblem(e);
  }
  // One copy per profile: two would overwrite each other's progress.
  fs::ProfileLock profileLock;
  // Validating and formatting take no lock, so they can run while the game is open on the same
  // profile.
  if (!validate && !format) {
    std::string why;
    // Only InUse ends the run; after any other result the game goes on.
    if (profileLock.Acquire(why) == fs::ProfileLock::Result::InUse) {
      std::fprintf(stderr, "error: %s; close it first, or start this one with another --profile\n", why.c_str());
      return 1;
    }
  }
  fs::Resources resources(assets.empty() ? DefaultAssets(argv[0]) : std::filesystem::path(assets));
  // Formatting needs only the folder, so it leaves before the generated sounds and the templates
  // are provided.
  if (format) return FormatAssets(resources.root());
  fs::ProvideGeneratedSounds(resources);
  fs::ProvidePopUpTemplates(resources);
  fs::ProvideEconomyTemplates(resources);
  fs::ProvideSharingTemplates(resources);
  // Runs after the Provide calls, so what they add is already in the resources being checked.
  if (validate) return Validate(resources);
  try {
    resources.scenes();  // the game needs its folder and a first scene
  } catch (const fs::LoadError& e) {
    for (auto& p : e.problems()) std::fprintf(stderr, "error: %s\n", p.ToString().c_str());
    return 1;
  }
  // A broken data file is logged and the run goes on, unlike a broken scene list, which ended it
  // above.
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

  if (!headless && !fs::DisplayAvailable()) {
    std::printf("No display found: running headless.\n");
    headless = true;
  }
  // Asked again because headless may have just been set for want of a display, which the check of
  // the command line could not know.
  if (!screenshot.empty() && (headless || !scenario.empty()))
    return Fail("--screenshot needs a window: headless runs draw nothing");
  // From here SIGINT and SIGTERM only set a flag that the loops read, so a run finishes its frame
  // and still reaches the quit and save steps below.
  fs::InstallStopSignals();
  fs::World world;
  // Storage problems never stop the game: a window shows them as a toast, a headless run prints them.
  fs::StorageNotice::Subscribe([printed = headless || !scenario.empty()](const std::string& text) {
    // The choice was captured after the display check, so a run that fell back to headless prints
    // too. A scenario prints even when it plays in a window.
    if (printed) {
      std::fprintf(stderr, "notice: %s\n", text.c_str());
    } else {
      fs::NoticeToast::Show(text);
    }
  });
  // The quit callback and the window options keep references to this object, so it has to live
  // until the loops have ended.
  fs::Platform platform;
  platform.frameCap = frameCap;
  fs::RenderSettings::renderScale = renderScale;
  fs::InstallPlatform(world, platform);
  fs::GameManager::SetCoinPayout([](int coins) { fs::ResourceManager::AddCoins(coins); });
  fs::GameManager::SetRangeLevelSource([](const std::string& gunId) -> std::optional<int> {
    // No value is returned when there is no resource manager or no level for the gun, which keeps
    // "no level" apart from a level numbered 0.
    if (!fs::ResourceManager::Instance()) return std::nullopt;
    const fs::GamePlay::Level* level = fs::ResourceManager::GetLevelForGun(gunId);
    return level ? std::optional<int>(level->LevelNo()) : std::nullopt;
  });
  fs::SceneManager scenes(world, resources);
  // The game opens on the first scene of the list; a failure is logged and leaves an empty scene.
  if (!scene.empty()) {
    // A scene asked for by name must open or the run ends, while a failing first scene is let
    // through.
    if (!scenes.LoadScene(scene)) {
      std::fprintf(stderr, "error: cannot open scene '%s': %s\n", scene.c_str(), scenes.lastError().c_str());
      return 1;
    }
  } else if (scenes.sceneCountInBuildSettings() > 0) {
    scenes.LoadScene(0);
  }

  // Has to come before the first step, since it adds the hook that answers screenshots at a
  // frame's end. In a window the drawing answers them.
  if (headless) fs::InstallHeadless(world);
  if (!scenario.empty()) {
    // --frames plays no part here: the script decides how long the run lasts.
    std::ifstream script(scenario);
    fs::ScenarioRunner runner(world, scenes, std::cout, std::cerr);
    // With a display the scenario plays in the window (unless --headless), drawing every frame.
    auto run = [&] { return runner.Run(script, scenario); };
    int rc = headless ? run() : fs::RunWithWindow(world, platform, run);
    // Sent before StorageVerdict closes the preferences, so anything written on quitting is still
    // saved and still counts in the verdict.
    world.SendApplicationQuit();
    // RunWithWindow gives -1 when the window cannot open; it is turned into 1 because an exit
    // status of -1 would show as 255.
    return StorageVerdict(rc < 0 ? 1 : rc);
  }

  if (!headless) {
    int ran = fs::RunWindowed(world, platform, frames, screenshot);
    // The reason was already logged by RunWindowed.
    if (ran < 0) return 1;
    world.SendApplicationQuit();
    fs::Preferences::Close();  // commits the last frame's preference writes
    std::printf("{\"frames\":%d}\n", ran);
    // Storage notices do not change this exit code: in a window they were shown as toasts.
    return 0;
  }

  // Each headless step advances the game by the same 1/60 s whatever the clock says, so 120 frames
  // are two seconds of game time.
  constexpr float kFrame = 1.0f / 60.0f;
  int ran = 0;
  if (frames >= 0) {  // as fast as possible: tests and scenarios
    // A stop signal or the game's own quit can end this early, so ran holds the frames really
    // stepped. With --frames 0 there are none.
    for (; ran < frames && !fs::StopSignalled() && !platform.quitRequested; ++ran) world.Step(kFrame);
  } else {  // paced like the game, until interrupted
    auto next = std::chrono::steady_clock::now();
    for (; !fs::StopSignalled() && !platform.quitRequested; ++ran) {
      world.Step(kFrame);
      // The deadline moves on from the last deadline and not from now, so a slow frame is made up
      // for. After a step of 20000 microseconds, the next one is due 13334 later (2 * 16667 -
      // 20000). A deadline already past does not sleep.
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
  world.SendApplicationQuit();
  std::printf("{\"frames\":%d}\n", ran);
  // The frame count is printed even when the verdict then turns the exit code into 3.
  return StorageVerdict(0);
}
