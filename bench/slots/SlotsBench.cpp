// Whole windowed runs of the game (software GL under Xvfb): the cost of a frame of the selection
// carousel with the catalogue's five guns, and the cost per frame of one live slot preview in the gun
// scene. Each figure is the difference of two runs that differ only in what is measured, so the
// start-up and the walk to the scene cancel out.
// Run under a display: LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" bench/slots/slots_bench
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace stdfs = std::filesystem;

constexpr int kFrames = 600;
const stdfs::path kDir = stdfs::temp_directory_path() / ("fs-slots-bench-" + std::to_string(::getpid()));

// The walk from a fresh profile to the gun scene of the first gun, with its slot panel open.
const char* kToSelection =
    "frames 1\ntap Canvas/AcceptPanel/NoButton\nframes 2\ntap Menu/Buttons/PlayButton\nseconds 1.5\n"
    "tap SharedUI/DailyReward/Window/CollectButton\nseconds 1.5\n";
const char* kToSlotPanel = "tap Canvas/GunPanel/Play\nseconds 2\ntap UI/Builds\nframes 3\n";
const char* kPreviewsOff =
    "set active \"Preview Gun_0_0\" false\nset active \"Preview Gun_0_1\" false\nset active \"Preview Gun_0_2\" false\n";

// Seconds the game ran for the script, start-up included.
double Run(const std::string& name, const std::string& script) {
  const stdfs::path file = kDir / (name + ".scenario"), profile = kDir / name;
  stdfs::remove_all(profile);
  std::ofstream(file) << script;
  std::vector<std::string> args{FIELDSTRIP_BINARY, "--assets", FIELDSTRIP_ASSETS, "--profile", profile.string(),
                                "--scenario", file.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (rc != 0) throw std::runtime_error("cannot start the game");
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the scenario '" + name + "' failed");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Frames(int n) { return "frames " + std::to_string(n) + "\n"; }

bool HaveDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY")) return true;
  state.SkipWithError("no display (run under xvfb-run)");
  return false;
}

// Milliseconds per frame of the carousel (goal: 16.7, 60 frames a second), and of the same screen
// with the carousel's strip switched off (its interface and the window alone).
void BM_CarouselFrame(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  stdfs::create_directories(kDir);
  double perFrame = 0, withoutStrip = 0;
  for (auto _ : state) {
    const double longer = Run("carousel-long", std::string(kToSelection) + Frames(kFrames));
    const double shorter = Run("carousel-short", std::string(kToSelection) + Frames(0));
    const double bare = Run("carousel-bare", std::string(kToSelection) + "set active Content false\n" + Frames(kFrames));
    perFrame = (longer - shorter) / kFrames;
    withoutStrip = (bare - shorter) / kFrames;
    state.SetIterationTime(perFrame);
  }
  state.counters["ms_per_frame"] = perFrame * 1000;
  state.counters["ms_per_frame_without_strip"] = withoutStrip * 1000;
}

// Milliseconds one live slot preview adds to a frame (goal: 1): the open panel with its three
// previews drawing, less the open panel with them switched off, over three.
void BM_SlotPreviewPerFrame(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  stdfs::create_directories(kDir);
  double perPreview = 0, panelFrame = 0;
  for (auto _ : state) {
    const std::string walk = std::string(kToSelection) + kToSlotPanel;
    const double with = Run("previews-on", walk + Frames(kFrames));
    const double without = Run("previews-off", walk + kPreviewsOff + Frames(kFrames));
    const double base = Run("previews-none", walk + kPreviewsOff);
    perPreview = (with - without) / kFrames / 3;
    panelFrame = (without - base) / kFrames;
    state.SetIterationTime(perPreview);
  }
  state.counters["ms_per_preview"] = perPreview * 1000;
  state.counters["ms_per_frame_without_previews"] = panelFrame * 1000;
}

BENCHMARK(BM_CarouselFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_SlotPreviewPerFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  stdfs::remove_all(kDir, ec);
  return 0;
}
