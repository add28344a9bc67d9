// A fresh world plus resources over a temporary assets folder the test writes files into, and a
// component with one field of every kind.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/core/TestWorld.h"
#include "platform/data/PersistentCallback.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TypeRegistry.h"

namespace fs::testing {

// The values have a gap, so a number read as a position would show up: Fast is 5, and 3 is no
// member at all.
enum class Mode { Off = 0, Slow = 1, Fast = 5 };

struct Stats {
  int damage = 0;
  float spread = 0;
  std::vector<int> tiers;
};

class Probe : public Component {
  FS_COMPONENT(Probe)

 public:
  bool flag = false;
  int count = 0;
  int64_t big = 0;
  uint8_t small = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Mode mode = Mode::Off;
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Color tint;
  Quaternion rot;
  std::vector<std::string> names;
  std::array<int, 3> triple{};
  Stats stats;
  std::vector<Stats> statsList;
  Ref<SceneObject> other;
  Ref<Transform> otherTransform;
  Ref<Component> anyComponent;
  Ref<Probe> peer;
  Ref<CurveAsset> curveAsset;
  AnimationCurve curve;
  std::vector<PersistentCallback> onClick;

  int pings = 0;
  std::string said;
  bool sawOther = false;  // whether `other` was set when Awake ran
  // Shared by all Probes in the process, so DataTest's constructor clears it to keep entries of an
  // earlier test out.
  static inline std::vector<std::string> log;

  void Ping() { ++pings; }
  void Report(int times) const { reports += times; }
  // Mutable because Report is const and still has to leave a trace of its call.
  mutable int reports = 0;
  void Say(const std::string& s) { said = s; }
  void SetSpeed(float s) { speed = s; }
  void SetMode(Mode m) { mode = m; }
  void Target(SceneObject* o) { other = o; }

 protected:
  void Awake() override {
    log.push_back(sceneObject().name() + ":Awake");
    sawOther = static_cast<bool>(other);
  }
  void OnDestroy() override { log.push_back(sceneObject().name() + ":OnDestroy"); }
};

class DataTest : public WorldTest {
 protected:
  // The process id keeps test processes running side by side apart, and the counter does the same
  // for tests within one process.
  DataTest() {
    static int n = 0;
    root = std::filesystem::temp_directory_path() /
           ("fs_data_test_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    std::filesystem::create_directories(root);
    resources = std::make_unique<Resources>(root);
    Probe::log.clear();
  }
  // The error_code overload reports a failed removal without throwing, since an exception leaving
  // a destructor would end the process.
  ~DataTest() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  // The world goes first, because its objects can refer to assets from resources, as
  // Probe::curveAsset does.
  void TearDown() override {
    WorldTest::TearDown();
    resources.reset();
  }
  // Missing folders on the way are created. The temporary stream closes at the end of its
  // statement, so the file is complete on return.
  void Write(const std::string& rel, const std::string& text) {
    auto p = root / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // The text is loaded straight from memory; file is just the name that problems are reported
  // under.
  std::unique_ptr<SceneObject> Template(const std::string& text, const std::string& file = "templates/T.json") {
    return LoadTemplateText(file, text, *resources);
  }
  // The problems of a template text that must fail to load.
  std::vector<LoadProblem> Problems(const std::string& text) {
    try {
      Template(text);
    } catch (const LoadError& e) {
      return e.problems();
    }
    ADD_FAILURE() << "loaded without problems: " << text;
    // The failure is already recorded, but the test runs on with an empty list, so callers check
    // the size before indexing.
    return {};
  }

  std::filesystem::path root;
  std::unique_ptr<Resources> resources;
};

}  // namespace fs::testing
