// Start-up of the whole game process, headless: from exec to the main menu having run a frame
// (`--frames 2`: the consent scene, already answered, goes straight on to Main), and the exit.
// Warm: the generated sounds are in the cache folder. Cold: the cache folder is empty, so the menu
// music is synthesised (the preferences and data stay, as on any later start).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace stdfs = std::filesystem;

const stdfs::path kProfile = stdfs::temp_directory_path() / ("fs-startup-bench-" + std::to_string(::getpid()));

int RunGame(std::vector<std::string> args) {
  args.insert(args.begin(), FIELDSTRIP_BINARY);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A profile whose consent question is answered, as on every start after the first.
void PrepareProfile() {
  static bool done = false;
  if (done) return;
  stdfs::remove_all(kProfile);
  const stdfs::path script = kProfile.string() + ".scenario";
  std::ofstream(script) << "frames 1\ntap Canvas/AcceptPanel/YesButton\nframes 2\nexpect scene Main\n";
  if (RunGame({"--headless", "--profile", kProfile.string(), "--scenario", script.string()}) != 0)
    throw std::runtime_error("the consent answer could not be stored");
  stdfs::remove(script);
  done = true;
}

void Start(benchmark::State& state, bool warm) {
  PrepareProfile();
  const std::vector<std::string> args{"--headless", "--frames", "2", "--profile", kProfile.string()};
  if (warm) RunGame(args);  // fills the cache
  for (auto _ : state) {
    if (!warm) {
      state.PauseTiming();
      stdfs::remove_all(kProfile / "cache");
      state.ResumeTiming();
    }
    if (RunGame(args) != 0) state.SkipWithError("the game failed");
  }
}

void BM_StartToMenuWarmCache(benchmark::State& state) { Start(state, true); }
void BM_StartToMenuColdCache(benchmark::State& state) { Start(state, false); }

BENCHMARK(BM_StartToMenuWarmCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_StartToMenuColdCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  stdfs::remove_all(kProfile, ec);
  return 0;
}
