// Costs of the line store and of SQLite side by side, on 10000 keys each: one write in a frame,
// 100 writes in a frame (against 100 in one SQLite transaction), the between-frames rewrite of a
// full file, loading ten full files, and reads.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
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

// An SQLite store beside the profile's files, holding as many keys as a full store file.
std::unique_ptr<PreferenceStore> FilledSqlite() {
  auto store = std::make_unique<PreferenceStore>(AppFolders::persistentDataPath() + "/bench.sqlite");
  PreferenceStore::Changes fill;
  for (int k = 0; k < DataManager::maxLinePerFile; ++k) fill["k" + std::to_string(k)] = PreferenceValue{{}, k, 0, {}};
  store->Apply(false, fill);
  return store;
}

// Writes to keys of a full store file, `perFrame` of them before each frame ends.
void DataManagerWrites(benchmark::State& state, int perFrame) {
  Profile profile(1);
  World world;
  DataManager::instance();
  int i = 0;
  for (auto _ : state) {
    ++i;
    for (int k = 0; k < perFrame; ++k) DataManager::SetInt("k" + std::to_string(5000 + k * 37), i);
    world.Step(1.0f / 60.0f);
  }
}

// One write in a frame: the store's write and the frame's journal commit (with its flush), and the
// files rewritten whenever the journal has grown (amortised over the writes).
void BM_DataManager_OneWriteInAFrame(benchmark::State& state) { DataManagerWrites(state, 1); }
BENCHMARK(BM_DataManager_OneWriteInAFrame)->Unit(benchmark::kMicrosecond);

// The same through SQLite as the preference store uses it (WAL, synchronous=FULL).
void BM_Sqlite_OneWrite(benchmark::State& state) {
  Profile profile(0);
  auto store = FilledSqlite();
  int i = 0;
  for (auto _ : state) store->SetInt("k5000", ++i);
}
BENCHMARK(BM_Sqlite_OneWrite)->Unit(benchmark::kMicrosecond);

// A burst: 100 writes in one frame (loot pickups, a purchase).
void BM_DataManager_HundredWritesInAFrame(benchmark::State& state) { DataManagerWrites(state, 100); }
BENCHMARK(BM_DataManager_HundredWritesInAFrame)->Unit(benchmark::kMicrosecond);

void BM_Sqlite_HundredWritesInOneTransaction(benchmark::State& state) {
  Profile profile(0);
  auto store = FilledSqlite();
  int i = 0;
  for (auto _ : state) {
    ++i;
    PreferenceStore::Changes burst;
    for (int k = 0; k < 100; ++k) burst["k" + std::to_string(5000 + k * 37)] = PreferenceValue{{}, i, 0, {}};
    store->Apply(false, burst);
  }
}
BENCHMARK(BM_Sqlite_HundredWritesInOneTransaction)->Unit(benchmark::kMicrosecond);

// What the store does between frames once writes pause: one full file rewritten atomically.
void BM_DataManager_ApplyAFullFile(benchmark::State& state) {
  Profile profile(1);
  World world;
  DataManager::instance();
  int i = 0;
  for (auto _ : state) {
    DataManager::SetInt("k5000", ++i);
    DataManager::Save();
  }
}
BENCHMARK(BM_DataManager_ApplyAFullFile)->Unit(benchmark::kMicrosecond);

void BM_DataManager_Load_TenFullFiles(benchmark::State& state) {
  Profile profile(10);
  World world;
  DataManager& store = DataManager::instance();
  for (auto _ : state) store.Init();
  if (!DataManager::HasKey("k99999")) state.SkipWithError("the last key did not load");
}
BENCHMARK(BM_DataManager_Load_TenFullFiles)->Unit(benchmark::kMillisecond);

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
