// Costs of the two stores side by side: a write to a key of a full 10000-line file (one whole-file
// atomic rewrite), loading ten full files, and the same writes through the SQLite preference store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "persistence/DataManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"

namespace {

using namespace fs;

// A fresh profile with `files` full store files listed, removed again at the end.
class Profile {
 public:
  explicit Profile(int files) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fs-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    _dir = tmpl;
    AppFolders::UseProfile(_dir);
    std::string list = "{\"filePtahs\":[";
    for (int f = 0; f < files; ++f) {
      std::vector<std::string> lines;
      for (int i = 0; i < DataManager::maxLinePerFile; ++i) {
        std::string key = "k" + std::to_string(f * DataManager::maxLinePerFile + i);
        lines.push_back(DataManager::EncodeLine(key, std::to_string(i)));
      }
      std::string path = AppFolders::persistentDataPath() + "/data_" + std::to_string(f) + "_file.json";
      Files::WriteAllLines(path, lines);
      list += (f ? ",\"" : "\"") + path + "\"";
    }
    Preferences::SetString("file_path", list + "]}");
  }
  ~Profile() {
    Preferences::Close();
    AppFolders::UseDesktopFolders();
    std::filesystem::remove_all(_dir);
  }

 private:
  std::string _dir;
};

void BM_DataManager_SetInt_FullFile(benchmark::State& state) {
  Profile profile(1);
  World world;
  DataManager::instance();
  int i = 0;
  for (auto _ : state) DataManager::SetInt("k5000", ++i);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Files::ReadAllBytes(
                                                    AppFolders::persistentDataPath() + "/data_0_file.json").size()));
}
BENCHMARK(BM_DataManager_SetInt_FullFile)->Unit(benchmark::kMicrosecond);

void BM_DataManager_Load_TenFullFiles(benchmark::State& state) {
  Profile profile(10);
  World world;
  DataManager& store = DataManager::instance();
  for (auto _ : state) store.Init();
  if (!DataManager::HasKey("k99999")) state.SkipWithError("the last key did not load");
}
BENCHMARK(BM_DataManager_Load_TenFullFiles)->Unit(benchmark::kMillisecond);

void BM_Preferences_SetInt(benchmark::State& state) {
  Profile profile(0);
  for (int k = 0; k < DataManager::maxLinePerFile; ++k) Preferences::SetInt("k" + std::to_string(k), k);
  int i = 0;
  for (auto _ : state) Preferences::SetInt("k5000", ++i);
}
BENCHMARK(BM_Preferences_SetInt)->Unit(benchmark::kMicrosecond);

void BM_DataManager_GetInt(benchmark::State& state) {
  Profile profile(1);
  World world;
  DataManager::instance();
  for (auto _ : state) benchmark::DoNotOptimize(DataManager::GetInt("k5000", 0));
}
BENCHMARK(BM_DataManager_GetInt);

void BM_Preferences_GetInt(benchmark::State& state) {
  Profile profile(0);
  Preferences::SetInt("k5000", 1);
  for (auto _ : state) benchmark::DoNotOptimize(Preferences::GetInt("k5000", 0));
}
BENCHMARK(BM_Preferences_GetInt);

}  // namespace

BENCHMARK_MAIN();
