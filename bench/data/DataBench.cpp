// Data costs: building a scene of 2,000 objects and 5,000 components from JSON text, and
// instantiating a 200-object template loaded from JSON.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/JsonReader.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TypeRegistry.h"

namespace fs {
namespace {

class Part : public Component {
  FS_COMPONENT(Part)

 public:
  int id = 0;
  float mass = 0;
  std::string label;
  Vector3 offset;
  Ref<SceneObject> link;
};

class Tint : public Component {
  FS_COMPONENT(Tint)

 public:
  Color color;
  std::vector<float> weights;
};

FS_REGISTER_COMPONENT(Part) {
  type.Field("id", &Part::id).Field("mass", &Part::mass).Field("label", &Part::label).Field("offset", &Part::offset).Field("link", &Part::link);
}
FS_REGISTER_COMPONENT(Tint) { type.Field("color", &Tint::color).Field("weights", &Tint::weights); }

// `groups` roots of 10 objects each (a root and 9 children); 25 components per group.
// `prefix` is the path of the objects' parent within the file ("" at the top).
std::string SceneText(int groups, const std::string& prefix = "") {
  std::string s = R"({"scene": "Bench", "objects": [)";
  for (int g = 0; g < groups; ++g) {
    std::string name = "G" + std::to_string(g), root = prefix + name;
    s += g ? "," : "";
    s += R"({"name": ")" + name + R"(", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]}, "components": [)";
    s += R"({"type": "Part", "fields": {"id": 1, "mass": 2.5, "label": "root", "offset": [0, 1, 0], "link": ")" + root + R"(/C3"}},)";
    s += R"({"type": "Tint", "fields": {"color": "#FF8800", "weights": [0.1, 0.2, 0.3]}}], "children": [)";
    for (int c = 0; c < 9; ++c) {
      s += c ? "," : "";
      s += R"({"name": "C)" + std::to_string(c) + R"(", "transform": {"position": [0, 0, 1]}, "components": [)";
      s += R"({"type": "Part", "fields": {"id": )" + std::to_string(c) + R"(, "mass": 1, "label": "child", "link": ")" + root + R"("}})";
      if (c % 2 == 0) s += R"(, {"type": "Tint", "fields": {"color": [1, 0, 0, 1]}}, {"type": "Part", "fields": {"id": 7}})";
      else s += R"(, {"type": "Tint"})";
      s += "]}";
    }
    s += "]}";
  }
  return s + "]}";
}

void BM_LoadScene2000Objects5000Components(benchmark::State& state) {
  World world;
  Resources resources(std::filesystem::temp_directory_path());
  std::string text = SceneText(200);  // 2,000 objects, 5,000 components besides the transforms
  for (auto _ : state) {
    Scene& scene = world.CreateScene("Bench");
    BuiltScene built = BuildSceneText("bench.json", text, scene, resources);
    built.Activate();
    state.PauseTiming();
    world.UnloadScene(scene);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadScene2000Objects5000Components)->Unit(benchmark::kMillisecond);

size_t JsonParseCost(const std::string& text) { return nlohmann::ordered_json::parse(text).size(); }
size_t BoundedReadCost(const std::string& text) {
  nlohmann::ordered_json doc;
  return ReadJson(text, doc).size() + doc.size();
}

// The floor under the scene load: parsing the same text into a JSON document and freeing it, with
// the loader's bounded reader and with the library's own parser (what the checks cost).
void BM_ParseScene2000ObjectsOnly(benchmark::State& state) {
  std::string text = SceneText(200);
  for (auto _ : state) benchmark::DoNotOptimize(BoundedReadCost(text));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseScene2000ObjectsOnly)->Unit(benchmark::kMillisecond);
void BM_ParseScene2000ObjectsLibraryParser(benchmark::State& state) {
  std::string text = SceneText(200);
  for (auto _ : state) benchmark::DoNotOptimize(JsonParseCost(text));
}
BENCHMARK(BM_ParseScene2000ObjectsLibraryParser)->Unit(benchmark::kMillisecond);

void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
  World world;
  Resources resources(std::filesystem::temp_directory_path());
  // one root with 20 groups of 10 objects under it, loaded as a template
  std::string scene = SceneText(20, "Rack/");
  std::string text = R"({"template": "Rack", "objects": [{"name": "Rack", "children": )" +
                     scene.substr(scene.find('['), scene.rfind(']') - scene.find('[') + 1) + "}]}";
  auto tpl = LoadTemplateText("rack.json", text, resources);
  for (auto _ : state) {
    SceneObject& copy = Instantiate(*tpl);
    benchmark::DoNotOptimize(&copy);
    state.PauseTiming();
    DestroyImmediate(&copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate200ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fs

BENCHMARK_MAIN();
