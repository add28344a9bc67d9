// The pistol's hammer on the real model: cocked by the slide (only further while the slide holds a
// cartridge, both ways without one), falling before each shot at the action's speed; an unloaded
// pistol fires nothing and leaves nobody waiting; a pistol fired dry locks its slide back.
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

#include "mechanics/RigFixture.h"
#include "mechanics/gun/ITaskCompleted.h"
#include "mechanics/gun/Pistol.h"

namespace fs::testing {
namespace {

using Mode = Gun::Mode;
using State = BoltCarrier::State;

class PistolTest : public RigTest {
 protected:
  void MakePistol() {
    SceneObject& p = Instantiate(*resources->Template("Guns/Pistol"), Vector3{0, 0.3f, 0}, Quaternion::identity());
    rigObject = &p;
    pistol = p.GetComponent<Pistol>();
    gun = pistol;
    trace = p.GetComponent<MechanismTrace>();
    carrier = gun->boltCarrier();
    trigger = gun->MTriggerHolder();
    gun->_boltCarrierDetails.endRotation = gun->_boltCarrierDetails.startRotation;  // kept level
    Connect();
    pivot = ScreenOf(trigger->triggerPivot());
  }
  Transform& hammer() const { return *pistol->_hammerDetails.hammerTrans; }
  Quaternion down() const { return pistol->_hammerDetails.minPoint->rotation(); }
  Quaternion cocked() const { return pistol->_hammerDetails.maxPoint->rotation(); }
  float FullCock() const { return Quaternion::Angle(down(), cocked()); }
  // Where the data says the hammer stands with the slide at n.
  float ExpectedCock(float n) const {
    Vector2 r = pistol->_hammerDetails.startAndEndNormalizedOfBoltCarrier;
    float f = std::clamp((n - r.x) / (r.y - r.x), 0.0f, 1.0f);
    return Quaternion::Angle(Quaternion::Lerp(down(), cocked(), f), down());
  }
  void Decock() { hammer().SetRotation(down()); }
  Magazine& mag() const { return *Find("Kick/MagazineWell/MagHandle/Standard17").GetComponent<Magazine>(); }
  // One pull of the trigger, let go once it has sprung back.
  void PullAndRelease() {
    pressed = false;
    PullTo(20);
    source.Release();
    for (int i = 0; i < 120 && (gun->CurrentMode() != Mode::NONE || pistol->hammerFalling()); ++i) Step(1);
    for (int i = 0; i < 120 && (carrier->currentState() == State::MOVING || carrier->currentState() == State::BULLET_EJECTING); ++i) Step(1);
    Step(2);
  }
  Pistol* pistol = nullptr;
};

struct SlideCase {
  const char* what;
  bool cartridge;  // the slide holds a round: a chambered one
  float draw;
  bool followsHome;  // the hammer goes down again when the slide returns
};
void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.what; }

class HammerOnTheSlide : public PistolTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(HammerOnTheSlide, CocksWithTheDrawAndFollowsHomeOnlyWithoutACartridge) {
  const SlideCase& c = GetParam();
  MakePistol();
  if (c.cartridge) {
    CycleBolt();  // a round in the chamber, and the full stroke cocked the hammer
    EXPECT_NEAR(pistol->HammerAngle(), FullCock(), 0.5f);
    Decock();
  }
  ASSERT_EQ(carrier->currentBullet() != nullptr, c.cartridge);
  ASSERT_LT(pistol->HammerAngle(), 0.5f);
  PressBolt();
  DragBoltTo(c.draw);
  float drawn = pistol->HammerAngle();
  EXPECT_NEAR(drawn, ExpectedCock(carrier->normalized()), 1.0f) << "cocked as far as the slide went";
  EXPECT_GT(drawn, 5.0f);
  ReleaseAndSettle();
  EXPECT_LT(carrier->normalized(), 0.01f);
  if (c.followsHome)
    EXPECT_LT(pistol->HammerAngle(), 0.5f) << "down with the slide";
  else
    EXPECT_NEAR(pistol->HammerAngle(), drawn, 0.5f) << "left where the slide pushed it";
  EXPECT_EQ(Count("chamber", "round"), c.cartridge ? 1 : 0) << "half a draw feeds nothing";
}

INSTANTIATE_TEST_SUITE_P(Draws, HammerOnTheSlide,
                         ::testing::Values(SlideCase{"half a draw, empty chamber", false, 0.5f, true},
                                           SlideCase{"a third of a draw, empty chamber", false, 0.35f, true},
                                           SlideCase{"half a draw, round chambered", true, 0.5f, false},
                                           SlideCase{"a third of a draw, round chambered", true, 0.35f, false}));

TEST_F(PistolTest, WithACartridgeTheSlideNeverLetsTheHammerDown) {
  MakePistol();
  CycleBolt();
  Decock();
  PressBolt();
  DragBoltTo(0.55f);
  float most = pistol->HammerAngle();
  DragBoltTo(0.3f);  // back toward home while still held
  EXPECT_NEAR(pistol->HammerAngle(), most, 0.2f);
  DragBoltTo(0.65f);  // and further than before: further cocked
  EXPECT_GT(pistol->HammerAngle(), most + 2);
  EXPECT_NEAR(pistol->HammerAngle(), ExpectedCock(carrier->normalized()), 1.0f);
  DragBoltTo(0.8f);  // past the end of the range: fully cocked
  EXPECT_NEAR(pistol->HammerAngle(), FullCock(), 0.2f);
  ReleaseAndSettle();
  EXPECT_STREQ(pistol->HammerState(), "cocked");
}

struct FallCase {
  float speedFactor;
};
class HammerFall : public PistolTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(HammerFall, TheShotFollowsTheHammersFall) {
  MakePistol();
  CycleBolt();
  pistol->shootingSpeedFactor = GetParam().speedFactor;
  const float rate = GetParam().speedFactor * Pistol::kHammerFallDegreesPerSecond;
  const float full = pistol->HammerAngle();
  ASSERT_GT(full, 40.0f);
  pistol->ShootTheBullet({});
  EXPECT_TRUE(pistol->hammerFalling());
  EXPECT_EQ(gun->shots(), 0) << "not before the hammer has landed";
  Step(3);
  EXPECT_NEAR(full - pistol->HammerAngle(), 3 * rate / 60, rate / 60 + 0.5f) << "falling at its speed";
  EXPECT_EQ(gun->shots(), 0);
  for (int i = 0; i < 120 && gun->shots() == 0; ++i) Step(1);
  EXPECT_EQ(gun->shots(), 1);
  EXPECT_FALSE(pistol->hammerFalling());
  // The hammer was down when the round fired; the slide's cycle then cocked it again.
  auto& ev = trace->events();
  auto at = [&](const char* event, const char* value) {
    for (size_t i = 0; i < ev.size(); ++i)
      if (ev[i].event == event && (!*value || ev[i].value == value)) return static_cast<int>(i);
    return -1;
  };
  int landed = at("hammer", "down"), fired = at("fire", "");
  ASSERT_GE(landed, 0);
  ASSERT_GE(fired, 0);
  EXPECT_LT(landed, fired);
  for (int i = 0; i < 120 && carrier->currentState() != State::NONE; ++i) Step(1);
  EXPECT_STREQ(pistol->HammerState(), "cocked");
  EXPECT_TRUE(carrier->loaded());
}

INSTANTIATE_TEST_SUITE_P(Speeds, HammerFall, ::testing::Values(FallCase{1}, FallCase{2}));

// Test double of the fire button: let go when the test says.
class HeldButton : public ITaskCompleted {
 public:
  void LetGo() { OnComplete.Invoke(this); }
};

TEST_F(PistolTest, AnUnloadedPistolFiresNothingAndLeavesNobodyWaiting) {
  MakePistol();  // a full magazine, nothing chambered
  ASSERT_FALSE(carrier->loaded());
  bool finished = false;
  pistol->ShootTheBullet([&] { finished = true; });
  Step(30);
  EXPECT_FALSE(finished) << "no completion";
  EXPECT_FALSE(pistol->hammerFalling());
  EXPECT_FALSE(gun->shotCompletionPending());
  EXPECT_EQ(gun->shots(), 0);

  // The fire button on it: the finger pulls, nothing fires, and letting go hands touch back.
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "held button" : "one pull");
    HeldButton button;
    gun->FireManually(held ? &button : nullptr);
    for (int i = 0; i < 120 && !trigger->TriggerActivated(); ++i) Step(1);
    EXPECT_TRUE(trigger->TriggerActivated() || !held);
    Step(10);
    if (held) button.LetGo();
    for (int i = 0; i < 240 && (trigger->interactionProvider() != &source || gun->CurrentMode() != Mode::NONE); ++i) Step(1);
    EXPECT_EQ(trigger->interactionProvider(), &source);
    EXPECT_EQ(gun->CurrentMode(), Mode::NONE);
    EXPECT_EQ(Count("manual", "gave up"), 0);
  }
  EXPECT_EQ(gun->shots(), 0);
  EXPECT_EQ(Count("trigger", "activated"), 2);
  EXPECT_FALSE(gun->shotCompletionPending());
  EXPECT_EQ(mag().currentBullets(), 17);
}

TEST_F(PistolTest, OnAutomaticTheChainEndsAtTheEmptyChamber) {
  MakePistol();
  pistol->_safetySwitchDetails.nonSafetyType = Gun::NonSafetyType::CONTINUES;
  mag().SetCurrentBullets(3);
  CycleBolt();
  PullTo(20);  // held
  for (int i = 0; i < 600 && carrier->currentState() != State::RETURN_LOCKED; ++i) Step(1);
  Step(30);
  EXPECT_EQ(gun->shots(), 3) << "the round chambered and two from the magazine";
  EXPECT_FALSE(gun->shotCompletionPending());
  EXPECT_FALSE(pistol->hammerFalling());
  EXPECT_EQ(gun->CurrentMode(), Mode::SHOOTING);  // until the trigger is let go
  source.Release();
  for (int i = 0; i < 120 && gun->CurrentMode() != Mode::NONE; ++i) Step(1);
  EXPECT_EQ(gun->CurrentMode(), Mode::NONE);
}

TEST_F(PistolTest, FiredDryTheSlideLocksBackAndEveryCaseLandsOnTheFloor) {
  MakePistol();
  CycleBolt();
  mag().SetCurrentBullets(mag().maxBullets());  // topped up: a full magazine and one in the chamber
  const int rounds = mag().maxBullets() + 1;
  for (int shot = 0; shot < rounds; ++shot) PullAndRelease();
  EXPECT_EQ(gun->shots(), rounds);
  EXPECT_EQ(mag().currentBullets(), 0);
  EXPECT_EQ(carrier->currentState(), State::RETURN_LOCKED) << "held open on the empty magazine";
  EXPECT_GT(carrier->normalized(), 0.85f);
  EXPECT_STREQ(pistol->HammerState(), "cocked");
  EXPECT_EQ(Count("eject", "case"), rounds);
  // A dry pull now does nothing.
  PullAndRelease();
  EXPECT_EQ(gun->shots(), rounds);

  Step(40);  // the last case lands and settles
  std::vector<Bullet*> lying;
  for (const auto& root : world.activeScene().roots())
    if (auto* b = root->GetComponent<Bullet>()) lying.push_back(b);
  ASSERT_FALSE(lying.empty());
  for (Bullet* b : lying) {
    float y = b->transform().position().y;
    EXPECT_GT(y, -0.005f);
    EXPECT_LT(y, 0.02f) << "on the floor";
    EXPECT_TRUE(b->resting());
    EXPECT_TRUE(b->shooted()) << "a fired case, not a live round";
  }
}

TEST_F(PistolTest, TheMagazineDropsStraightOutAndTheReloadBringsItsHandleHome) {
  MakePistol();
  MagazineHolder& holder = *gun->magazineHolder();
  Transform& handle = *holder.magazineHandle;
  Vector3 home = handle.position();
  mag().SetCurrentBullets(4);
  source.Press(holder._touchableGO.Get());
  Vector3 way = holder.magHandleMaximumPoint->position() - home;
  EXPECT_LT(way.normalized().y, -0.95f) << "down the grip";
  for (int i = 0; i < 60 && !holder.ableToDropMagazine(); ++i) {
    source.MoveWorld(handle, way * 0.05f);
    Step(1);
  }
  // On its way the handle keeps to the straight line of the well.
  Vector3 off = handle.position() - home;
  EXPECT_LT((off - way.normalized() * Vector3::Dot(off, way.normalized())).magnitude(), 1e-4f);
  source.Release();
  for (int i = 0; i < 300 && Count("reload", "finished") == 0; ++i) Step(1);
  EXPECT_EQ(Count("reload", "finished"), 1);
  EXPECT_LT((handle.position() - home).magnitude(), 1e-4f) << "the reload clip brought it home";
  EXPECT_EQ(mag().currentBullets(), 17);
  EXPECT_EQ(gun->CurrentMode(), Mode::NONE);
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

using json = nlohmann::ordered_json;

// A bad hammer in the pistol's data: refused at load with one error naming the field, the rest builds.
struct BadHammer {
  const char* what;
  std::function<void(json&)> edit;
  const char* field;
};
void PrintTo(const BadHammer& b, std::ostream* os) { *os << b.what; }
class PistolDataTest : public RigTest, public ::testing::WithParamInterface<BadHammer> {};

TEST_P(PistolDataTest, IsRefusedByName) {
  constexpr const char* kFile = "templates/Guns/Pistol.json";
  std::ifstream in(std::string(FS_SOURCE_ASSETS) + "/" + kFile);
  std::stringstream text;
  text << in.rdbuf();
  json doc = json::parse(text.str());
  json* fields = nullptr;
  for (auto& c : doc["objects"][0]["components"])
    if (c["type"] == "Pistol") fields = &c["fields"];
  ASSERT_NE(fields, nullptr);
  GetParam().edit((*fields)["_hammerDetails"]);
  TakeRefusedData();
  Debug::SetSink([](Debug::Level, const std::string&) {});
  std::unique_ptr<SceneObject> root = LoadTemplateText(kFile, doc.dump(), *resources);
  Debug::SetSink({});
  std::vector<LoadProblem> refused = TakeRefusedData();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].object, "Pistol");
  EXPECT_EQ(refused[0].field, std::string("Pistol._hammerDetails.") + GetParam().field);
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->GetComponent<Pistol>()->enabled()) << "the pistol is switched off, never divides by zero";
}

INSTANTIATE_TEST_SUITE_P(
    Guards, PistolDataTest,
    ::testing::Values(BadHammer{"a range that ends where it starts", [](json& h) { h["startAndEndNormalizedOfBoltCarrier"] = {0.4, 0.4}; },
                                "startAndEndNormalizedOfBoltCarrier"},
                      BadHammer{"a range that runs backward", [](json& h) { h["startAndEndNormalizedOfBoltCarrier"] = {0.7, 0.1}; },
                                "startAndEndNormalizedOfBoltCarrier"},
                      BadHammer{"no hammer", [](json& h) { h.erase("hammerTrans"); }, "hammerTrans"},
                      BadHammer{"no cocked attitude", [](json& h) { h.erase("maxPoint"); }, "minPoint"}));

}  // namespace
}  // namespace fs::testing
