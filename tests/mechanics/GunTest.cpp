// The gun on the receiver rig: its modes and touch arbitration, single and automatic fire, the
// recoil restart, effects and sounds, the tilt while the bolt is drawn, the magazine reload, and the
// faults its first design had.
#include "mechanics/RigFixture.h"

#include <optional>

#include "mechanics/BulletProvider.h"
#include "mechanics/gun/GunWithoutMagazine.h"
#include "mechanics/MagazineHolder.h"
#include "mechanics/SafetySwitch.h"
#include "motion/TransformRoutine.h"

namespace fs::testing {
namespace {

using Mode = Gun::Mode;
using Selector = SafetySwitch::SafetyMode;

class GunTest : public RigTest {
 protected:
  void Start(bool withTilt = true) {
    tilt = withTilt;
    MakeRig();
    Connect();
    pivot = ScreenOf(trigger->triggerPivot());
  }
  SafetySwitch& selector() const { return *gun->MSafetySwitchDetails().safetySwitch; }
  Magazine& mag() const { return magazine(); }
  void SettleMode(int frames = 240) {
    for (int i = 0; i < frames && (gun->CurrentMode() != Mode::NONE || gun->tiltRunning()); ++i) Step(1);
  }
  void Load() {
    CycleBolt();
    SettleMode();
  }
  // Lets go of the trigger and waits for it to spring back.
  void LetGo() {
    source.Release();
    pressed = false;
    SettleMode();
  }
  void Hold(int frames) {
    for (int i = 0; i < frames; ++i) Step(1);
  }
  // The trace's events of these kinds, as "event value" in order.
  std::vector<std::string> Sequence(std::initializer_list<const char*> kinds) const {
    std::vector<std::string> out;
    for (auto& e : trace->events())
      for (const char* k : kinds)
        if (e.event == k) out.push_back(e.event + (e.value.empty() ? "" : " " + e.value));
    return out;
  }
};

TEST_F(GunTest, LoadingChambersReturnsToRestAndLevelsTheGun) {
  Start();
  PressBolt();
  DragBoltTo(0.8f);
  EXPECT_EQ(gun->CurrentMode(), Mode::LOADING);
  EXPECT_GT(gun->TiltAngle(), 2.0f);  // the gun leans as the bolt comes back
  // The bolt in hand holds every other part.
  EXPECT_FALSE(trigger->enableInteraction());
  EXPECT_FALSE(selector().enableInteraction());
  EXPECT_FALSE(gun->magazineHolder()->enableInteraction());
  DragBoltTo(1.0f);
  ReleaseAndSettle();
  SettleMode();
  EXPECT_EQ(Count("chamber", "round"), 1);
  EXPECT_TRUE(carrier->loaded());
  EXPECT_EQ(gun->CurrentMode(), Mode::NONE);
  EXPECT_LT(gun->TiltAngle(), 0.1f);
  EXPECT_FALSE(gun->tiltRunning());
  EXPECT_TRUE(trigger->enableInteraction());
  EXPECT_TRUE(gun->magazineHolder()->enableInteraction());
}

TEST_F(GunTest, OneTiltHostAtATimeAndNoneLeftAfterTheMove) {
  Start();
  PressBolt();
  size_t most = 0;
  Transform& part = carrier->touchableGO()->transform();
  for (int i = 0; i < 200 && carrier->normalized() < 0.999f; ++i) {
    source.MoveWorld(part, carrier->transform().TransformDirection(carrier->direction()) * 0.004f);
    Step(1);
    most = std::max(most, gun->sceneObject().GetComponents<TransformRoutine>().size());
  }
  // Grabbed again while fully back: the lean toward the tilted attitude starts; the move's end stops it.
  source.Release();
  Step(1);
  ReleaseAndSettle();
  SettleMode();
  EXPECT_LE(most, 1u);
  EXPECT_FALSE(gun->tiltRunning());
  EXPECT_TRUE(gun->sceneObject().GetComponents<TransformRoutine>().empty());
}

TEST_F(GunTest, AGunWithoutATiltStaysExactlyLevel) {
  Start(false);  // start and end attitude the same: the fraction would be 0/0
  Load();
  Quaternion r = gun->transform().rotation();
  EXPECT_FALSE(std::isnan(r.x) || std::isnan(r.w));
  EXPECT_EQ(gun->TiltAngle(), 0.0f);
  EXPECT_EQ(Count("chamber", "round"), 1);
}

TEST_F(GunTest, SingleFireShootsOnceAndNeedsTheTriggerToFallBackBeforeTheNext) {
  Start();
  Load();
  selector().safetyMode = Selector::SINGLE;
  PullTo(25);
  Hold(60);
  EXPECT_EQ(gun->shots(), 1);
  EXPECT_EQ(Count("recoil"), 1);
  EXPECT_EQ(Count("sound", "shot"), 1);
  EXPECT_EQ(Count("sound", "trigger back"), 1);
  EXPECT_EQ(Count("effect", "flash"), 1);
  EXPECT_EQ(Count("effect", "smoke"), 0);  // the smoke switch is off
  EXPECT_EQ(Count("eject", "case"), 1);
  EXPECT_EQ(gun->CurrentMode(), Mode::SHOOTING);
  PullTo(20);  // still past the firing point: nothing
  Hold(30);
  EXPECT_EQ(gun->shots(), 1);
  PullTo(8);  // below it: re-armed
  EXPECT_EQ(gun->CurrentMode(), Mode::READING_FOR_SHOOTING);
  EXPECT_EQ(Count("sound", "trigger release"), 1);
  PullTo(25);
  Hold(30);
  EXPECT_EQ(gun->shots(), 2);
  LetGo();
  EXPECT_EQ(gun->CurrentMode(), Mode::NONE);
  EXPECT_FALSE(gun->shotCompletionPending());
}

struct AutomaticCase {
  const char* what;
  bool recoilClip;
};
void PrintTo(const AutomaticCase& c, std::ostream* os) { *os << c.what; }

class AutomaticTest : public GunTest, public ::testing::WithParamInterface<AutomaticCase> {};

TEST_P(AutomaticTest, ThreeRoundsFireThreeShotsThenTheGunHoldsOpen) {
  Start();
  if (!GetParam().recoilClip) gun->shootAnimClip = nullptr;  // counts as ended
  mag().SetCurrentBullets(3);
  Load();
  selector().safetyMode = Selector::CONTINUES;
  trace->Clear();
  PullTo(25);
  Hold(180);
  EXPECT_EQ(gun->shots(), 3);
  EXPECT_EQ(carrier->currentState(), BoltCarrier::State::RETURN_LOCKED);
  EXPECT_FALSE(gun->shotCompletionPending());  // the last wait ended on the held-open bolt
  LetGo();
  EXPECT_FALSE(gun->CanShoot());
  EXPECT_EQ(gun->CurrentMode(), Mode::NONE);
  // The whole cycle, in order, once per round.
  std::vector<std::string> cycle = Sequence({"fire", "extract", "eject", "feed", "chamber"});
  std::vector<std::string> want = {"fire", "extract", "eject case", "feed 1 left", "chamber round",
                                   "fire", "extract", "eject case", "feed 0 left", "chamber round",
                                   "fire", "extract", "eject case"};
  EXPECT_EQ(cycle, want);
}

INSTANTIATE_TEST_SUITE_P(Clips, AutomaticTest, ::testing::Values(AutomaticCase{"with the recoil clip", true}, AutomaticCase{"without a recoil clip", false}));

TEST_F(GunTest, AutomaticFireRunsAtTheCycleSpeedTheDataSets) {
  // Seconds between the shots of a burst, with the action at `speed` times its data's speed.
  auto interval = [this](float speed) {
    carrier->SetSpeedFactor(speed);
    Load();
    trace->Clear();
    PullTo(25);
    Hold(240);
    LetGo();
    std::vector<double> at;
    for (auto& e : trace->events())
      if (e.event == "fire") at.push_back(e.time);
    EXPECT_GE(at.size(), 3u);
    return at.size() < 2 ? 0.0 : (at.back() - at.front()) / static_cast<double>(at.size() - 1);
  };
  Start();
  selector().safetyMode = Selector::CONTINUES;
  double normal = interval(1.0f);
  double slow = interval(0.5f);
  // Set by the action's cycle, not by a timer: twice as slow an action, about twice the interval.
  EXPECT_GT(normal, 0.05);
  EXPECT_NEAR(slow / normal, 2.0, 0.35);
}

TEST_F(GunTest, OnSafeTheTriggerMovesButNothingFires) {
  Start();
  Load();
  ASSERT_EQ(selector().safetyMode, Selector::LOCK);
  EXPECT_FALSE(gun->CanShoot());
  PullTo(25);
  Hold(30);
  EXPECT_EQ(Count("trigger", "activated"), 1);
  EXPECT_EQ(gun->CurrentMode(), Mode::SHOOTING);
  EXPECT_EQ(gun->shots(), 0);
  EXPECT_EQ(Count("fire"), 0);
  LetGo();
  EXPECT_EQ(gun->CurrentMode(), Mode::NONE);
  EXPECT_TRUE(carrier->loaded());
}

TEST_F(GunTest, AShotWhileSettlingRestartsTheKickAtTheMatchingPose) {
  Start();
  Load();
  Animation& anim = *gun->mAnimation;
  const std::string name = gun->shootAnimClip->name();
  const Gun::ShootDetails& d = gun->MShootDetails();
  anim.Play(name);
  AnimationState& s = *anim.GetState(name);
  s.time = (d.gunLoweringInterval.x + d.gunLoweringInterval.y) / 2;  // the middle of the settling
  gun->ShootTheBullet({});
  EXPECT_NEAR(s.time, (d.gunRisingInterval.x + d.gunRisingInterval.y) / 2, 1e-4f);
  EXPECT_EQ(Count("recoil", "restart"), 1);
}

TEST_F(GunTest, SmokeIsAValueAndTheSilencerIsResetForEachGun) {
  Gun::SetIsSilencer(true);  // left over from a gun that had one
  Gun::SetSmokeFx(true);
  Start();
  EXPECT_FALSE(Gun::IsSilencer());
  Load();
  selector().safetyMode = Selector::SINGLE;
  gun->ShootTheBullet({});
  EXPECT_EQ(Count("effect", "smoke"), 1);
  EXPECT_EQ(Count("effect", "flash"), 1);
  EXPECT_EQ(Count("sound", "shot"), 1);
  Hold(60);
  Gun::SetIsSilencer(true);
  gun->ShootTheBullet({});
  EXPECT_EQ(Count("effect", "flash"), 1);  // silenced: no flash, the silenced shot
  EXPECT_EQ(Count("sound", "silenced shot"), 1);
  Gun::SetIsSilencer(false);
  Gun::SetSmokeFx(false);
}

TEST_F(GunTest, InteractionTakesEffectOnlyAtRest) {
  Start();
  PressBolt();
  DragBoltTo(0.5f);
  gun->SetInteraction(true);  // mid-load: must not free the trigger for a second sequence
  EXPECT_FALSE(trigger->enableInteraction());
  gun->SetInteraction(false);
  DragBoltTo(1.0f);
  ReleaseAndSettle();
  SettleMode();
  EXPECT_EQ(gun->CurrentMode(), Mode::NONE);
  for (IInteractable* p : gun->interactableGroup().members()) EXPECT_FALSE(p->enableInteraction());
  gun->SetInteraction(true);
  for (IInteractable* p : gun->interactableGroup().members()) EXPECT_TRUE(p->enableInteraction());
}

TEST_F(GunTest, TwoActivationsLeaveOneSubscriptionOfEachHandler) {
  Start();
  size_t moved = carrier->OnBoltHandleMoved.HandlerCount(), start = carrier->OnBoltMoveStart.HandlerCount(),
         end = carrier->OnBoltMoveEnd.HandlerCount();
  for (int i = 0; i < 2; ++i) {
    gun->SetEnabled(false);
    gun->SetEnabled(true);
  }
  gun->SetEnabled(true);  // already on
  EXPECT_EQ(carrier->OnBoltHandleMoved.HandlerCount(), moved);
  EXPECT_EQ(carrier->OnBoltMoveStart.HandlerCount(), start);
  EXPECT_EQ(carrier->OnBoltMoveEnd.HandlerCount(), end);
  // And the gun still works: one load, one mode round.
  trace->Clear();
  Load();
  EXPECT_EQ(Count("mode", "LOADING"), 1);
  EXPECT_EQ(Count("chamber", "round"), 1);
}

TEST_F(GunTest, AMagazineDroppedComesBackRefilledAfterTheClipAndFeedsTheNextRound) {
  Start();
  Load();
  mag().SetCurrentBullets(5);
  gun->ReloadManually();
  EXPECT_EQ(gun->CurrentMode(), Mode::RELOADING);
  for (int i = 0; i < 600 && Count("reload", "finished") == 0; ++i) Step(1);
  EXPECT_EQ(Count("magazine", "leave"), 1);
  EXPECT_EQ(Count("reload", "clip"), 1);
  EXPECT_EQ(Count("reload", "finished"), 1);
  EXPECT_EQ(gun->CurrentMode(), Mode::NONE);
  EXPECT_EQ(mag().currentBullets(), 30);
  EXPECT_EQ(gun->magazineHolder()->interactionProvider(), &source);  // touch given back
  trace->Clear();
  CycleBolt();
  EXPECT_EQ(Count("feed", "29 left"), 1);
}

TEST_F(GunTest, AMagazineLetGoShortOfItsLeavePointSlidesHomeAndTheReloadEnds) {
  Start();
  MagazineHolder& holder = *gun->magazineHolder();
  size_t leaved = holder.OnMagazineLeaved.HandlerCount(), returned = holder.OnReturnReturned.HandlerCount();
  Transform& handle = *holder.magazineHandle;
  source.Press(&mag().sceneObject());
  for (int i = 0; i < 5; ++i) {
    source.MoveWorld(handle, holder.MoveDirection() * 0.003f);
    Step(1);
  }
  ASSERT_FALSE(holder.ableToDropMagazine());
  EXPECT_EQ(gun->CurrentMode(), Mode::RELOADING);
  EXPECT_FALSE(trigger->enableInteraction());
  source.Release();
  EXPECT_EQ(gun->CurrentMode(), Mode::RELOADING);  // until the magazine is home
  for (int i = 0; i < 240 && gun->CurrentMode() != Mode::NONE; ++i) Step(1);
  EXPECT_EQ(gun->CurrentMode(), Mode::NONE);
  EXPECT_EQ(Count("magazine", "back"), 1);
  EXPECT_EQ(Count("reload", "clip"), 0);
  EXPECT_TRUE(trigger->enableInteraction());
  // The touch's subscriptions went with it.
  EXPECT_EQ(holder.OnMagazineLeaved.HandlerCount(), leaved);
  EXPECT_EQ(holder.OnReturnReturned.HandlerCount(), returned);
}

TEST_F(GunTest, EachFeedTakesFromTheSourceTheHolderHasActiveNow) {
  Start();
  // The builder fits another magazine: the first one's object goes off, the other is current.
  MagazineHolder& holder = *gun->magazineHolder();
  SceneObject& other = SceneObject::Create("OtherMagazine", &holder.transform());
  auto& store = other.AddComponent<SimpleBulletProvider>();
  store._maxBullets = 10;
  holder._bulletProvider.push_back(&store);
  mag().sceneObject().SetActive(false);
  Step(1);
  int before = store.currentBullets();
  ASSERT_GT(before, 0);
  Load();
  EXPECT_EQ(store.currentBullets(), before - 1);
  EXPECT_EQ(Count("feed", std::to_string(before - 1) + " left"), 1);
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

// An internal feed, loaded a few rounds at a time by its reload.
class InternalFeedTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SceneObject& o = SceneObject::Create("Shotgun");
    store = &o.AddComponent<SimpleBulletProvider>();
    store->_maxBullets = 5;
    store->_maxReloadableBullet = 2;
    holder = &o.AddComponent<BulletProviderHolder>();
    holder->_bulletProvider = {store};
    anim = &o.AddComponent<Animation>();
    clip.length = 0.5f;
    clip.curves.push_back({"", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 0.5f, 0)});
    gun = &o.AddComponent<GunWithoutMagazine>();
    gun->_bulletProviderHolder = holder;
    gun->mAnimation = anim;
    gun->_reloadDetails.reloadClip = &clip;
    Step(1);
  }
  SimpleBulletProvider* store = nullptr;
  BulletProviderHolder* holder = nullptr;
  Animation* anim = nullptr;
  AnimationClip clip;
  GunWithoutMagazine* gun = nullptr;
};

TEST_F(InternalFeedTest, AReloadWithRoomLoadsItsAmountPlaysTheClipAndReportsTrue) {
  store->SetCurrentBullets(1);
  std::optional<bool> result;
  gun->Reload([&](bool ok) { result = ok; });
  EXPECT_EQ(gun->CurrentMode(), Gun::Mode::RELOADING);
  EXPECT_EQ(store->currentBullets(), 3);
  EXPECT_FALSE(result.has_value());  // not before the clip has played
  for (int i = 0; i < 60 && !result; ++i) Step(1);
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(*result);
  EXPECT_EQ(gun->CurrentMode(), Gun::Mode::NONE);
  EXPECT_EQ(anim->GetState(clip.name()), nullptr);  // the clip is taken off again
}

TEST_F(InternalFeedTest, AReloadOfAFullFeedReportsFalseAtOnceAndChangesNothing) {
  store->SetCurrentBullets(5);
  std::optional<bool> result;
  gun->Reload([&](bool ok) { result = ok; });
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(*result);
  EXPECT_EQ(gun->CurrentMode(), Gun::Mode::NONE);
  EXPECT_EQ(store->currentBullets(), 5);
}

}  // namespace
}  // namespace fs::testing
