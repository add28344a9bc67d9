// libFuzzer target: arbitrary bytes as one data file between two good ones (and, when they start
// with 'T', the rest as a template and as a scene). Traps when the good files do not load, when a
// problem names a file other than the one that failed, or when the bounded reader and nlohmann's
// own parser disagree on a document (ReadJson must take exactly what the parser takes, short of
// its depth bound). An exception other than LoadError escaping aborts the run.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/data/AnimationCurve.h"
#include "platform/data/JsonReader.h"
#include "platform/data/PersistentCallback.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TypeRegistry.h"

namespace fs {
namespace {

#define FUZZ_CHECK(cond)             \
  do {                               \
    if (!(cond)) __builtin_trap();   \
  } while (0)

enum class Grade { Low, High };
struct Part {
  int count = 0;
  float weight = 0;
  std::vector<int> marks;
};

// A data asset with a field of most kinds, so that the fuzzer reaches every value reader.
class FuzzAsset : public DataAsset {
  FS_DATA_ASSET(FuzzAsset)

 public:
  bool flag = false;
  int number = 0;
  uint8_t small = 0;
  int64_t big = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Grade grade = Grade::Low;
  Vector3 offset;
  Color tint;
  Quaternion turn;
  std::vector<std::string> names;
  std::array<int, 3> triple{};
  Part part;
  std::vector<Part> parts;
  Ref<CurveAsset> curveAsset;
  AnimationCurve curve;
};

FS_REGISTER_RECORD(Part) { type.Field("count", &Part::count).Field("weight", &Part::weight).Field("marks", &Part::marks); }
FS_REGISTER_ASSET(FuzzAsset) {
  type.Enum<Grade>({{"Low", Grade::Low}, {"High", Grade::High}});
  type.Field("flag", &FuzzAsset::flag)
      .Field("number", &FuzzAsset::number)
      .Field("small", &FuzzAsset::small)
      .Field("big", &FuzzAsset::big)
      .Field("speed", &FuzzAsset::speed)
      .Field("precise", &FuzzAsset::precise)
      .Field("label", &FuzzAsset::label)
      .Field("grade", &FuzzAsset::grade)
      .Field("offset", &FuzzAsset::offset)
      .Field("tint", &FuzzAsset::tint)
      .Field("turn", &FuzzAsset::turn)
      .Field("names", &FuzzAsset::names)
      .Field("triple", &FuzzAsset::triple)
      .Field("part", &FuzzAsset::part)
      .Field("parts", &FuzzAsset::parts)
      .Field("curveAsset", &FuzzAsset::curveAsset)
      .Field("curve", &FuzzAsset::curve);
}

// A component with references and callbacks, which only objects can hold.
class FuzzProbe : public Component {
  FS_COMPONENT(FuzzProbe)

 public:
  int count = 0;
  Ref<SceneObject> other;
  Ref<FuzzProbe> peer;
  Ref<FuzzAsset> asset;
  std::vector<PersistentCallback> onClick;
  void Ping() {}
  void Take(int) {}
};

FS_REGISTER_COMPONENT(FuzzProbe) {
  type.Field("count", &FuzzProbe::count)
      .Field("other", &FuzzProbe::other)
      .Field("peer", &FuzzProbe::peer)
      .Field("asset", &FuzzProbe::asset)
      .Field("onClick", &FuzzProbe::onClick);
  type.Operation("Ping", &FuzzProbe::Ping).Operation("Take", &FuzzProbe::Take);
}

const char* kPart = R"({"template": "Part", "objects": [{"name": "Part", "components": [{"type": "FuzzProbe"}],
  "children": [{"name": "Inner", "components": [{"type": "FuzzProbe", "fields": {"peer": "Part"}}]}]}]})";

const char* kFirst = R"({"assets": [{"name": "GoodCurve", "type": "CurveAsset", "fields": {"curve": [[0, 0], [1, 1]]}}]})";
const char* kLast = R"({"assets": [{"name": "GoodUser", "type": "FuzzAsset", "fields": {"curveAsset": "GoodCurve", "curve": "GoodCurve"}}]})";

void CheckReaderMatchesParser(const std::string& input) {
  nlohmann::ordered_json ours;
  std::vector<JsonProblem> problems = ReadJson(input, ours, DuplicateKeys::KeepLast);
  nlohmann::ordered_json theirs = nlohmann::ordered_json::parse(input, nullptr, false);
  if (problems.empty()) {
    FUZZ_CHECK(!theirs.is_discarded() && theirs == ours);
  } else if (problems.front().message.find("nested deeper") == std::string::npos) {
    FUZZ_CHECK(theirs.is_discarded());
  }
}

}  // namespace
}  // namespace fs

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fs::Debug::SetSink([](fs::Debug::Level, const std::string&) {});
  new fs::World();  // lives for the whole run
  return 0;
}

namespace {
// Objects: the same bytes as a template (beside a good one it may instantiate) and as a scene.
void LoadAsObjects(const std::string& text, fs::Resources& resources) {
  using namespace fs;
  resources.AddTemplate("Part", LoadTemplateText("templates/Part.json", kPart, resources));
  try {
    LoadTemplateText("templates/Fuzz.json", text, resources);
  } catch (const LoadError& e) {
    for (const LoadProblem& p : e.problems()) FUZZ_CHECK(p.file == "templates/Fuzz.json");
  }
  Scene& scene = World::Current().CreateScene("fuzz");
  try {
    BuildSceneText("scenes/Fuzz.json", text, scene, resources).Activate();
  } catch (const LoadError& e) {
    for (const LoadProblem& p : e.problems()) FUZZ_CHECK(p.file == "scenes/Fuzz.json");
  }
  World::Current().UnloadScene(scene);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fs;
  std::string input(reinterpret_cast<const char*>(data), size);
  CheckReaderMatchesParser(input);

  Resources resources("/nonexistent-fuzz-assets");  // nothing beyond the files given
  if (!input.empty() && input[0] == 'T') {
    LoadAsObjects(input.substr(1), resources);
    return 0;
  }
  DataFilesLoad load = LoadDataAssetFiles({{"data/a.json", kFirst}, {"data/fuzz.json", input}, {"data/z.json", kLast}}, resources);
  for (const FailedDataFile& f : load.failed) {
    FUZZ_CHECK(!f.problems.empty());
    for (const LoadProblem& p : f.problems) FUZZ_CHECK(p.file == f.file);
  }
  // The good files fall only when the input takes their names.
  if (input.find("Good") == std::string::npos) {
    FUZZ_CHECK(load.failed.size() <= 1);
    FUZZ_CHECK(load.failed.empty() || load.failed[0].file == "data/fuzz.json");
    int good = 0;
    for (auto& a : load.assets) good += a->name() == "GoodCurve" || a->name() == "GoodUser";
    FUZZ_CHECK(good == 2);
  }
  return 0;
}
