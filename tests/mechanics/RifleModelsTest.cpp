// What both rifle models share: every part a player may change holds at least three variants on one
// mount, one fitted at a time, each of which builds and sits at the mount; automatic fire at the real
// cyclic rate; the recoil clip on the model's pivot and the reload clip that brings the magazine
// handle home; and the data guards of their gun classes.
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "mechanics/BulletProvider.h"
#include "mechanics/ModelMeasure.h"
#include "mechanics/RigFixture.h"
#include "mechanics/gun/ITaskCompleted.h"

namespace fs::testing {
namespace {

struct Mount {
  const char* model;  // template
  const char* path;   // the part's mount inside it
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Mount;
// without it a failing case prints the struct as raw bytes.
void PrintTo(const Mount& m, std::ostream* os) { *os << m.model << " " << m.path; }

class RifleVariants : public RigTest, public ::testing::WithParamInterface<Mount> {};

TEST_P(RifleVariants, ThreeOrMoreShareTheMountAndOneIsFitted) {
  const Mount& m = GetParam();
  SceneObject& gunObject = Instantiate(*resources->Template(m.model), Vector3{0, 0.3f, 0}, Quaternion::identity());
  Step(1);
  Transform& mount = Child(gunObject, m.path).transform();
  std::vector<SceneObject*> variants;
  // The direct children of the mount are taken as the variants, so a child added there for another
  // purpose counts as one and must pass every check below.
  for (size_t i = 0; i < mount.childCount(); ++i) variants.push_back(&mount.GetChild(i).sceneObject());
  ASSERT_GE(variants.size(), 3u);
  int fitted = 0;
  for (SceneObject* v : variants) fitted += v->activeSelf();
  EXPECT_EQ(fitted, 1);

  // Null when no MagazineHolder sits at or above the mount; the two magazine checks in the loop
  // are then skipped.
  auto* holder = mount.sceneObject().GetComponentInParent<MagazineHolder>();
  for (SceneObject* chosen : variants) {
    SCOPED_TRACE(chosen->name());
    // After this pass the chosen variant alone is on. The frame that follows runs before the
    // holder is asked which magazine feeds it.
    for (SceneObject* v : variants) v->SetActive(v == chosen);
    Step(1);
    EXPECT_EQ(Debug::ErrorCount(), 0) << "every variant's shapes can be made";
    Box3 b = DrawnBounds(*chosen);
    // An assertion rather than an expectation: without a drawn shape the distance to the mount
    // below would mean nothing.
    ASSERT_GT(b.size().z, 0.005f) << "it draws something";
    // It sits at the mount: the mount point lies within a couple of centimetres of what it draws.
    Vector3 p = mount.position();
    // Clamping the mount point to the box on each axis gives the nearest point of the box. A mount
    // inside the box gives distance 0; a box that begins 0.01 in front of the mount gives 0.01 and
    // passes, one that begins 0.03 in front fails.
    Vector3 nearest = Vector3::Max(b.lo, Vector3::Min(p, b.hi));
    EXPECT_LT(Vector3::Distance(p, nearest), 0.025f);
    if (holder) {
      EXPECT_EQ(holder->bulletProvider(), chosen->GetComponent<Magazine>()) << "the fitted magazine feeds";
      EXPECT_EQ(chosen->GetComponent<Magazine>()->maxBullets(), 30);
    }
  }
}

// Each row becomes a test of its own, so a broken stock on one rifle doesn't hide a broken grip on
// the other. Paths run from the template's root, which is why the magazine handle names
// MagazineWell too.
const Mount kMounts[] = {
    {"Guns/AssaultRifle", "Model/Muzzle"},    {"Guns/AssaultRifle", "Model/Handguard"},
    {"Guns/AssaultRifle", "Model/Stock"},     {"Guns/AssaultRifle", "Model/Grip"},
    {"Guns/AssaultRifle", "Model/RearSight"}, {"Guns/AssaultRifle", "Model/MagazineWell/MagHandle"},
    {"Guns/Carbine", "Model/Muzzle"},         {"Guns/Carbine", "Model/Handguard"},
    {"Guns/Carbine", "Model/Stock"},          {"Guns/Carbine", "Model/Grip"},
    {"Guns/Carbine", "Model/RearSight"},      {"Guns/Carbine", "Model/MagazineWell/MagHandle"},
};
INSTANTIATE_TEST_SUITE_P(Parts, RifleVariants, ::testing::ValuesIn(kMounts));

struct CyclicRate {
  const char* model;
  float minPerMinute, maxPerMinute;  // the real class's cyclic rate
};
void PrintTo(const CyclicRate& r, std::ostream* os) { *os << r.model; }

class RifleFireRate : public RigTest, public ::testing::WithParamInterface<CyclicRate> {};

// Stands for the fire button: FireManually is given it as the press, and LetGo raises OnComplete
// with the button itself as the argument to end that press.
struct HeldButton : ITaskCompleted {
  void LetGo() { OnComplete.Invoke(this); }
};

TEST_P(RifleFireRate, AutomaticFireEmptiesTheMagazineAtTheRealCyclicRate) {
  const CyclicRate& rate = GetParam();
  SceneObject& r = Instantiate(*resources->Template(rate.model), Vector3{0, 0.3f, 0}, Quaternion::identity());
  // The fixture's MakeRig builds the receiver rig, so its fields are filled by hand for this
  // model. Count needs `trace`, Connect needs `gun`, and the bolt helpers need `carrier`.
  // `trigger` stays null, so PullTo can't be used here.
  rigObject = &r;
  gun = r.GetComponent<GunWithMagazine>();
  ASSERT_NE(gun, nullptr);
  trace = r.GetComponent<MechanismTrace>();
  carrier = gun->boltCarrier();
  // Equal start and end rotations keep the gun level while the bolt is drawn, as MakeRig does.
  // This comes before Connect, which runs the gun's first frames.
  gun->_boltCarrierDetails.endRotation = gun->_boltCarrierDetails.startRotation;
  Connect();
  gun->_safetySwitchDetails.safetySwitch->safetyMode = SafetySwitch::SafetyMode::CONTINUES;
  // The hand stroke chambers the first round. From a magazine of 30 that leaves 29 to feed, so 30
  // shots in all.
  CycleBolt();
  ASSERT_TRUE(carrier->loaded());

  HeldButton button;
  gun->FireManually(&button);
  // Ends at the thirtieth shot, or after 600 frames, so a gun that stops early fails the count
  // below instead of hanging the test.
  for (int i = 0; i < 600 && Count("fire") < 30; ++i) Step(1);
  // The button is still held for these frames: a thirty-first shot would show up in the count.
  Step(30);
  // The button lives on this test's stack, so the press is ended, and frames run after it, before
  // it goes out of scope.
  button.LetGo();
  Step(60);
  ASSERT_EQ(Count("fire"), 30) << "a full magazine, the chambered round included";
  std::vector<float> shots;
  for (auto& e : trace->events())
    if (e.event == "fire") shots.push_back(e.time);
  // Thirty shots have 29 gaps between them, hence size - 1. If the first and last are 2.9 s apart,
  // that is 60 * 29 / 2.9 = 600 a minute; dividing by 30 shots would misstate the rate.
  float perMinute = 60.0f * static_cast<float>(shots.size() - 1) / (shots.back() - shots.front());
  EXPECT_GE(perMinute, rate.minPerMinute);
  EXPECT_LE(perMinute, rate.maxPerMinute);
  // NormalFireRate is read as seconds per shot, so 0.1 would be 600 a minute. Checking it apart
  // from the measured rate catches a figure that the action doesn't keep up with.
  float configured = 60.0f / gun->NormalFireRate();
  EXPECT_GE(configured, rate.minPerMinute) << "the gun's own figure says the same";
  EXPECT_LE(configured, rate.maxPerMinute);
}

const CyclicRate kRates[] = {{"Guns/AssaultRifle", 570, 630}, {"Guns/Carbine", 700, 950}};
INSTANTIATE_TEST_SUITE_P(Models, RifleFireRate, ::testing::ValuesIn(kRates));

// ---- clips ----

class RifleClips : public RigTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Called first in each test, since the helpers work through the pointers set here. It ends in
  // Connect, so the gun has already run its first frames on return.
  void MakeGun() {
    SceneObject& r = Instantiate(*resources->Template(GetParam()), Vector3{0, 0.3f, 0}, Quaternion::identity());
    rigObject = &r;
    gun = r.GetComponent<GunWithMagazine>();
    trace = r.GetComponent<MechanismTrace>();
    carrier = gun->boltCarrier();
    gun->_boltCarrierDetails.endRotation = gun->_boltCarrierDetails.startRotation;
    Connect();
  }
};

TEST_P(RifleClips, TheKickMovesTheModelAndLeavesTheGunWhereItWasPlaced) {
  MakeGun();
  gun->_safetySwitchDetails.safetySwitch->safetyMode = SafetySwitch::SafetyMode::SINGLE;
  CycleBolt();
  Transform& model = Find("Model").transform();
  gun->FireOnce();
  // Recoil runs toward negative z. Starting at 0 and keeping the minimum means forward movement is
  // never taken for a kick.
  float deepest = 0;
  // The shot may come some frames after the call, so the test waits for it, up to 120 frames, and
  // starts to measure only then.
  for (int i = 0; i < 120 && Count("fire") == 0; ++i) Step(1);
  ASSERT_EQ(Count("fire"), 1);
  // The kick is sampled frame by frame just after the shot; a single look later could miss its
  // deepest point. The root is checked in the same frames, as the recoil must move the model below
  // it and not the gun.
  for (int i = 0; i < 6; ++i) {
    Step(1);
    deepest = std::min(deepest, model.localPosition().z);
    EXPECT_LT(Vector3::Distance(rigObject->transform().position(), {0, 0.3f, 0}), 1e-6f) << "the placed gun stays put";
  }
  EXPECT_LT(deepest, -0.005f) << "the model kicked back";
  Step(60);
  EXPECT_LT(model.localPosition().magnitude(), 1e-4f) << "and settled home";
}

TEST_P(RifleClips, TheReloadBringsTheMagazineHandleHome) {
  MakeGun();
  Transform& handle = Find("Model/MagazineWell/MagHandle").transform();
  // Taken before the reload starts: the handle leaves and returns during it, and the checks below
  // compare with this pose.
  const Vector3 home = handle.localPosition();
  const Quaternion homeTurn = handle.localRotation();
  gun->ReloadManually();
  for (int i = 0; i < 600 && Count("reload", "finished") == 0; ++i) Step(1);
  ASSERT_EQ(Count("magazine", "leave"), 1);
  ASSERT_EQ(Count("reload", "clip"), 1);
  ASSERT_EQ(Count("reload", "finished"), 1);
  EXPECT_LT(Vector3::Distance(handle.localPosition(), home), 1e-4f);
  EXPECT_LT(Quaternion::Angle(handle.localRotation(), homeTurn), 0.1f);
  // Seated again: a draw of the bolt (off safe, which stops the rifle's short) feeds from the refilled magazine.
  gun->_safetySwitchDetails.safetySwitch->safetyMode = SafetySwitch::SafetyMode::SINGLE;
  CycleBolt();
  // A full magazine of 30 gives up one round to the chamber, so exactly one feed must report 29
  // left.
  EXPECT_EQ(Count("feed", "29 left"), 1);
}

const char* const kModels[] = {"Guns/AssaultRifle", "Guns/Carbine"};
INSTANTIATE_TEST_SUITE_P(Models, RifleClips, ::testing::ValuesIn(kModels));

// ---- data guards ----

struct MissingPart {
  const char* file;
  const char* gunType;
  const char* removed;  // a field of the gun component at the root, or "a.b" inside a record
  const char* object;
  // The field as the error names it: the gun's type, a dot, then the removed path.
  const char* field;
};
void PrintTo(const MissingPart& m, std::ostream* os) { *os << m.file << " without " << m.removed; }

class RifleGuards : public RigTest, public ::testing::WithParamInterface<MissingPart> {};

TEST_P(RifleGuards, AMissingPartIsOneClearErrorAndNoCrash) {
  const MissingPart& m = GetParam();
  std::ifstream in(std::string(FS_SOURCE_ASSETS) + "/" + m.file);
  std::stringstream text;
  text << in.rdbuf();
  auto doc = nlohmann::ordered_json::parse(text.str());
  // Only components of the top object are looked at, and the edit is made on the parsed copy, so
  // the file on disk keeps its part.
  for (auto& c : doc["objects"][0]["components"]) {
    if (c["type"] != m.gunType) continue;
    std::string removed = m.removed;
    // The first dot splits record from key. "_safetySwitchDetails.safetySwitch" erases
    // safetySwitch inside that record; "_bulletGate" has no dot and is erased from the fields
    // directly.
    auto dot = removed.find('.');
    if (dot == std::string::npos)
      c["fields"].erase(removed);
    else
      c["fields"][removed.substr(0, dot)].erase(removed.substr(dot + 1));
  }
  // The result is dropped on purpose: problems recorded before this load must not count toward the
  // single one expected below.
  TakeRefusedData();
  Debug::SetSink([](Debug::Level, const std::string&) {});
  std::unique_ptr<SceneObject> root = LoadTemplateText(m.file, doc.dump(), *resources);
  Debug::SetSink({});
  std::vector<LoadProblem> refused = TakeRefusedData();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].object, m.object);
  EXPECT_EQ(refused[0].field, m.field);
  // The gun is switched off; the rest is built and runs.
  SceneObject& live = Instantiate(*root, Vector3{0, 0.3f, 0}, Quaternion::identity());
  EXPECT_NO_THROW(Step(10));
  // The data names GunAK47 or AmericanRiffle; both are looked up as GunWithMagazine. The component
  // must still be there, only disabled.
  auto* g = live.GetComponent<GunWithMagazine>();
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->enabled());
}

const MissingPart kMissing[] = {
    {"templates/Guns/AssaultRifle.json", "GunAK47", "_safetySwitchDetails.safetySwitch", "AssaultRifle",
     "GunAK47._safetySwitchDetails.safetySwitch"},
    {"templates/Guns/Carbine.json", "AmericanRiffle", "_bulletGate", "Carbine", "AmericanRiffle._bulletGate"},
};
INSTANTIATE_TEST_SUITE_P(Data, RifleGuards, ::testing::ValuesIn(kMissing));

}  // namespace
}  // namespace fs::testing
