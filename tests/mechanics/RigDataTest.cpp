// Bad rig data: every guard refuses its value at load with one error naming the file, the object and
// the field; that component is switched off and the rest of the rig (or scene) loads and works.
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

#include "mechanics/RigFixture.h"

namespace fs::testing {
namespace {

using json = nlohmann::ordered_json;

// Serves twice: as the path that is read, and as the name passed along with the edited text, which
// the error must then repeat.
constexpr const char* kFile = "templates/Rig/Receiver.json";

// Reads and parses the file anew on each call, so one case's edit can't leak into the next or into
// the unedited baseline.
json ReceiverJson() {
  std::ifstream in(std::string(FS_SOURCE_ASSETS) + "/" + kFile);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// The object at a path of names below the top ("Action/BoltMax"); "" is the top.
json& Node(json& doc, const std::string& path) {
  json* o = &doc["objects"][0];
  std::stringstream parts(path);
  std::string name;
  // An empty path yields no names, so the loop is skipped and the top object comes back.
  // "Action/BoltMax" takes two steps down.
  while (std::getline(parts, name, '/')) {
    json* next = nullptr;
    // On an object without children the lookup adds a null entry, which loops zero times, so the
    // throw below follows. Of two children with the same name the last one wins.
    for (auto& c : (*o)["children"])
      if (c.value("name", "") == name) next = &c;
    // Throwing makes a misspelt path in the table fail its test, where a silent miss would load
    // unedited data.
    if (!next) throw std::runtime_error("no " + path);
    o = next;
  }
  return *o;
}
// Returns a reference into `doc`, so edits through it change the document. It holds only while the
// document lives and the arrays around it keep their elements in place.
json& Fields(json& doc, const std::string& path, const std::string& type) {
  for (auto& c : Node(doc, path)["components"])
    if (c["type"] == type) return c["fields"];
  throw std::runtime_error("no " + type + " at " + path);
}

struct BadData {
  const char* what;
  std::function<void(json&)> edit;
  // The full path in the error, starting with "Receiver"; the paths used by `edit` leave that top
  // name out.
  const char* object;
  const char* field;
};

void PrintTo(const BadData& b, std::ostream* os) { *os << b.what; }

int SwitchedOff(const SceneObject& root) {
  int off = 0;
  for (Component* c : root.GetComponentsInChildren<Component>(true)) off += !c->enabled();
  return off;
}

class RigDataTest : public RigTest, public ::testing::WithParamInterface<BadData> {};

TEST_P(RigDataTest, IsRefusedWithOneErrorAndTheRestLoads) {
  const BadData& bad = GetParam();
  json doc = ReceiverJson();
  bad.edit(doc);
  std::vector<std::string> logged;
  // The sink writes to the local `logged` by reference, so it has to be replaced before this test
  // returns. Lines below error level are let through uncounted.
  Debug::SetSink([&](Debug::Level level, const std::string& line) {
    if (level == Debug::Level::Error) logged.push_back(line);
  });
  TakeRefusedData();
  std::unique_ptr<SceneObject> root = LoadTemplateText(kFile, doc.dump(), *resources);
  Debug::SetSink({});
  std::vector<LoadProblem> refused = TakeRefusedData();
  ASSERT_EQ(refused.size(), 1u) << bad.what;
  EXPECT_EQ(refused[0].file, kFile);
  EXPECT_EQ(refused[0].object, bad.object);
  EXPECT_EQ(refused[0].field, bad.field);
  ASSERT_EQ(logged.size(), 1u);
  // The log and the list of refusals must tell the same story: one line, word for word the text of
  // the one problem.
  EXPECT_EQ(logged[0], refused[0].ToString());

  // Only the refused component is off (besides those the rig's data keeps off); the rig itself is built.
  int dataOff = SwitchedOff(*LoadTemplateText(kFile, ReceiverJson().dump(), *resources));
  // Compared with a fresh load of the unedited rig, not with a fixed number. If the data itself
  // keeps two components off, the bad rig must have exactly three.
  EXPECT_EQ(SwitchedOff(*root), dataOff + 1);
  // Guards the count above: a loader that dropped most of the rig could otherwise still come out
  // at the right difference.
  EXPECT_GT(root->GetComponentsInChildren<Component>(true).size(), 30u);

  // And it runs: instantiated in a world, the other parts still work without the refused one.
  SceneObject& live = Instantiate(*root, Vector3{0, 0.3f, 0}, Quaternion::identity());
  EXPECT_NO_THROW(Step(10));
  EXPECT_NE(live.GetComponentInChildren<GunWithMagazine>(), nullptr);
}

// Each edit is meant to break one rule only, since the test accepts exactly one refusal. An edit
// that also upset a second guard would fail its own case.
const BadData kBadData[] = {
    {"a travel of no length", [](json& d) { Node(d, "Action/BoltMax")["transform"]["position"] = {0, 0, 0.02}; },
     "Receiver/Action", "BoltCarrier._maxPoint"},
    {"an empty feed path", [](json& d) { Fields(d, "Action", "BoltCarrier")["loadBulletDetails"]["wayPath"]["pathPoints"] = json::array(); },
     "Receiver/Action", "BoltCarrier.loadBulletDetails.wayPath.pathPoints"},
    {"a repeated path point", [](json& d) { Node(d, "Action/FeedRise")["transform"]["position"] = {0, -0.049, 0.045}; },
     "Receiver/Action", "BoltCarrier.loadBulletDetails.wayPath.pathPoints[0].point"},
    {"a share of no travel",
     [](json& d) { Fields(d, "Action", "BoltCarrier")["loadBulletDetails"]["wayPath"]["pathPoints"][1]["speedFactor"] = 0; },
     "Receiver/Action", "BoltCarrier.loadBulletDetails.wayPath.pathPoints[1].speedFactor"},
    {"a rise that starts where it ends",
     [](json& d) { Fields(d, "Action", "BoltCarrier")["loadBulletDetails"]["loadStartAndEndNormalizedOfHandle"] = {0.2, 0.2}; },
     "Receiver/Action", "BoltCarrier.loadBulletDetails.loadStartAndEndNormalizedOfHandle"},
    {"no automatic speed", [](json& d) { Fields(d, "Action", "BoltCarrier")["autoHandleMoveRate"] = 0; }, "Receiver/Action",
     "BoltCarrier.autoHandleMoveRate"},
    {"a trigger without travel", [](json& d) { Fields(d, "TriggerPivot", "TriggerHolder")["minAndMaxLocalAngle"] = {25, 25}; },
     "Receiver/TriggerPivot", "TriggerHolder.minAndMaxLocalAngle"},
    {"a withdrawal path of no length", [](json& d) { Node(d, "MagazineWell/MagLeave")["transform"]["position"] = {0, 0, 0}; },
     "Receiver/MagazineWell", "MagazineHolder.magHandleLeavePoint"},
    {"a magazine that never leaves", [](json& d) { Fields(d, "MagazineWell", "MagazineHolder")["magLeaveSpeed"] = -1; },
     "Receiver/MagazineWell", "MagazineHolder.magLeaveSpeed"},
    {"an action that never moves", [](json& d) { Fields(d, "", "GunWithMagazine")["shootingSpeedFactor"] = 0; }, "Receiver",
     "GunWithMagazine.shootingSpeedFactor"},
    {"a bolt-action rifle without a bolt action",
     [](json& d) {
       // Only the type name changes; the fields written for GunWithMagazine stay as they are, and
       // the error must come from the bolt carrier that Sniper finds there.
       for (auto& c : Node(d, "")["components"])
         if (c["type"] == "GunWithMagazine") c["type"] = "Sniper";
     },
     "Receiver", "Sniper._boltCarrierDetails.boltCarrier"},
    {"a lever short of a position",
     [](json& d) {
       // The reference matters: with a plain `auto` the last position would be erased from a copy
       // and the document would load without an error.
       auto& p = Fields(d, "Selector", "SafetySwitch")["positionPoints"];
       p.erase(p.size() - 1);
     },
     "Receiver/Selector", "SafetySwitch.positionPoints"},
};

INSTANTIATE_TEST_SUITE_P(Guards, RigDataTest, ::testing::ValuesIn(kBadData));

// The override names its object from inside the template ("Action"), while the error has to name
// it through the instance in the scene ("Rig/Action"). The value 1.5 lies beyond the end of the
// travel, which is 1.
TEST_F(RigTest, AnOverrideInASceneIsCheckedAndTheSceneStillLoads) {
  std::string text = R"({"scene": "Bad", "objects": [
    {"name": "Floor"},
    {"template": "Rig/Receiver", "name": "Rig",
     "overrides": [{"object": "Action", "type": "BoltCarrier", "fields": {"minExitNormalized": 1.5}}]}]})";
  Scene& scene = world.CreateScene("Bad");
  TakeRefusedData();
  Debug::SetSink([](Debug::Level, const std::string&) {});
  BuiltScene built = BuildSceneText("scenes/Bad.json", text, scene, *resources);
  Debug::SetSink({});
  auto refused = TakeRefusedData();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].ToString(),
            "scenes/Bad.json: object 'Rig/Action', field 'BoltCarrier.minExitNormalized': the exit point must lie inside the travel (0...1)");
  // Both the floor and the rig must be there: a refused override costs neither object its place in
  // the scene.
  EXPECT_EQ(built.roots().size(), 2u);
}

// The ground for the cases above: each counts one refusal, which proves something only if the
// unedited file gives none.
TEST_F(RigTest, TheGameDataOfTheRigIsAccepted) {
  TakeRefusedData();
  LoadTemplateText(kFile, ReceiverJson().dump(), *resources);
  EXPECT_TRUE(TakeRefusedData().empty());
}

}  // namespace
}  // namespace fs::testing
