// Costs of a saved look on a 200-part tree, each part with a tinted camouflage material: capturing
// it (tree walk and stored text), a whole commit (capture and the preference write), and restoring
// it (read, parse and apply); and the same on the game's heaviest gun models as built from their
// templates. Goal: capture and restore ≤ 1 ms each.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "economy/ResourceManager.h"
#include "economy/ResourceManagerBuild.h"
#include "persistence/SaveAndRestore.h"
#include "persistence/SavePartFactories.h"
#include "persistence/SaveSceneObjectJson.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/data/Resources.h"
#include "platform/render/Renderers.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/PreferenceStore.h"

namespace {

using namespace fs;
using Database::SaveAndRestore;

// Two kinds of fixture, built on first use and then reused, hold the guns that the benchmarks
// capture, save and restore. Each one saves its gun once while it is built, so the restoring and
// reading benchmarks find stored text in whatever order or selection they run. The model fixtures
// depend on the made-up tree's fixture, which sets up the profile folder, the camouflage material
// and the resource manager. Captures go from objects to a saved tree to JSON text; the last
// benchmarks work on that text alone, to show how much of a restore is reading.
constexpr int kGroups = 20, kPartsPerGroup = 9;  // 1 + 20 * (1 + 9) = 201 objects

struct Bench {
  Bench() {
    // mkdtemp writes the unique name over the six X characters in place, so it needs a mutable
    // buffer. Each run thus starts from an empty profile of its own.
    std::string tmpl = (std::filesystem::temp_directory_path() / "fs-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    AppFolders::UseProfile(dir);
    // Messages handed to this sink are dropped, so logging does not mix with the benchmark's
    // printed results.
    Debug::SetSink([](Debug::Level, const std::string&) {});
    ResourceManagerBuild::AddMaterial(std::make_shared<Material>(ShaderKind::Camo, "Camo"));
    auto& managerObject = SceneObject::Create("ResourceManager");
    // The object stays inactive until the factories are assigned, so they are in place when it is
    // switched on. They are members of this fixture, held by address, and must not move or be
    // replaced while the manager uses them.
    managerObject.SetActive(false);
    managerObject.AddComponent<ResourceManager>()._savePartFactories = {&camo, &sprite};
    managerObject.SetActive(true);

    gun = &SceneObject::Create("Gun_0_0");
    saver = &gun->AddComponent<SaveAndRestore>();
    for (int g = 0; g < kGroups; ++g) {
      SceneObject& group = SceneObject::Create("Part" + std::to_string(g), &gun->transform());
      AddRenderer(group, g);
      // All nine siblings share one name, so a saved part cannot be told from the next by name
      // alone.
      for (int p = 0; p < kPartsPerGroup; ++p) AddRenderer(SceneObject::Create("Variant", &group.transform()), g + p);
    }
    saver->Init();
    saver->Save();
  }
  ~Bench() {
    // The preferences are closed before their folder is deleted, so the store does not outlive its
    // files.
    Preferences::Close();
    std::filesystem::remove_all(dir);
  }
  static void AddRenderer(SceneObject& o, int i) {
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMaterial(ResourceManagerBuild::GetMaterial("Camo"));
    // Red grows by 0.01 with the index: variant 4 of group 3 gets i = 7 and red 0.07. The highest
    // index is 19 + 8 = 27, so red stays within 0 to 0.27.
    r.material().SetColor("_CamoRedTint", Color{0.01f * static_cast<float>(i), 0.2f, 0.3f, 1});
  }

  World world;
  std::string dir;
  Database::CamoSavePartFactory camo;
  Database::SpriteSavePartFactory sprite;
  SceneObject* gun = nullptr;
  SaveAndRestore* saver = nullptr;
};

// Built on the first call and torn down at program exit. The benchmarks call it before their
// loops, so the building is not timed.
Bench& Shared() {
  static Bench b;
  return b;
}

void BM_CaptureTree(benchmark::State& state) {
  Bench& b = Shared();
  auto factories = ResourceManager::savePartFactories();
  for (auto _ : state) {
    // The same walk and conversion to text as in BM_CaptureModel, with no preference write;
    // BM_CommitTree's extra time over this is the write.
    auto tree = SaveAndRestore::ToSave(*b.gun, nullptr, b.saver->ignoreNames, factories);
    std::string text = Database::SaveSceneObjectJson(*tree).ToJson();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_CaptureTree)->Unit(benchmark::kMicrosecond);

void BM_CommitTree(benchmark::State& state) {
  Bench& b = Shared();
  for (auto _ : state) b.saver->Save();
}
BENCHMARK(BM_CommitTree)->Unit(benchmark::kMicrosecond);

void BM_RestoreTree(benchmark::State& state) {
  Bench& b = Shared();
  for (auto _ : state) b.saver->Refresh(false);
}
BENCHMARK(BM_RestoreTree)->Unit(benchmark::kMicrosecond);

void BM_RestoreFromMemory(benchmark::State& state) {
  Bench& b = Shared();
  // Differs from BM_RestoreTree only in the flag, so the gap between the two figures is what the
  // flag saves or costs.
  for (auto _ : state) b.saver->Refresh(true);
}
BENCHMARK(BM_RestoreFromMemory)->Unit(benchmark::kMicrosecond);

void BM_ReadStoredText(benchmark::State& state) {
  // Called for its side effect: building the fixture saves the gun whose name ends the key below.
  Shared();
  std::string text = Preferences::GetString("save_objectGun_0_0", "");
  state.counters["bytes"] = static_cast<double>(text.size());
  for (auto _ : state) benchmark::DoNotOptimize(Database::SaveSceneObjectJson::FromJson(text));
}
BENCHMARK(BM_ReadStoredText)->Unit(benchmark::kMicrosecond);

// A real model: the carbine (the most objects) and the assault rifle, as their templates build them.
struct ModelBench {
  explicit ModelBench(const char* model) {
    Shared();  // the profile and the resource manager with the save-part factories
    resources = std::make_unique<Resources>(FS_SOURCE_ASSETS);
    ProvideGeneratedSounds(*resources);
    gun = &Instantiate(*resources->Template(model));
    // Renamed before Init and Save so that each model has its own name by then, for example
    // Gun_Guns/Carbine.
    gun->SetName(std::string("Gun_") + model);
    saver = gun->GetComponent<SaveAndRestore>();
    // The benchmarks use the saver without checking it, so a template whose root lacks the
    // component stops the run here.
    if (!saver) std::abort();
    saver->Init();
    saver->Save();
  }
  std::unique_ptr<Resources> resources;
  SceneObject* gun = nullptr;
  SaveAndRestore* saver = nullptr;
};

ModelBench& Model(const char* model) {
  static std::map<std::string, std::unique_ptr<ModelBench>> benches;
  // Indexing inserts an empty pointer for a new name, which triggers the build below. Later calls
  // find it filled, so capture and restore of one model share one gun.
  auto& b = benches[model];
  if (!b) b = std::make_unique<ModelBench>(model);
  return *b;
}

void BM_CaptureModel(benchmark::State& state, const char* model) {
  ModelBench& b = Model(model);
  auto factories = ResourceManager::savePartFactories();
  size_t bytes = 0;
  for (auto _ : state) {
    auto tree = SaveAndRestore::ToSave(*b.gun, nullptr, b.saver->ignoreNames, factories);
    std::string text = Database::SaveSceneObjectJson(*tree).ToJson();
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_CaptureModel, Carbine, "Guns/Carbine")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CaptureModel, AssaultRifle, "Guns/AssaultRifle")->Unit(benchmark::kMicrosecond);

void BM_RestoreModel(benchmark::State& state, const char* model) {
  ModelBench& b = Model(model);
  for (auto _ : state) b.saver->Refresh(false);
}
BENCHMARK_CAPTURE(BM_RestoreModel, Carbine, "Guns/Carbine")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RestoreModel, AssaultRifle, "Guns/AssaultRifle")->Unit(benchmark::kMicrosecond);

// The floor under reading: the JSON library's tokenizer alone on the same text.
struct NullSax : nlohmann::json_sax<nlohmann::json> {
  // The parser stops at the first callback that returns false, so the value and structure
  // callbacks return true to carry it to the end of the text. They keep nothing, so no document is
  // built.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  // Malformed text ends the parse here, and sax_parse then returns false.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};
void BM_TokenizeStoredText(benchmark::State& state) {
  Shared();
  std::string text = Preferences::GetString("save_objectGun_0_0", "");
  NullSax sax;
  // Uses the same text as BM_ReadStoredText, so the difference shows what FromJson costs over bare
  // tokenizing.
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::sax_parse(text, &sax));
}
BENCHMARK(BM_TokenizeStoredText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
