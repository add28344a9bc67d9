// The built gun in first person: fire rates of the two fire kinds, the centre ray passing the weapon
// layer, an empty gun reloading by itself, reload refusals, zoom, and the look clamps.
#include <gtest/gtest.h>

#include <vector>

#include "TargetFixture.h"
#include "mechanics/SafetySwitch.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "range/fps/FPSGun.h"
#include "range/fps/HeldGun.h"

namespace fs::testing {
namespace {

using GamePlay::FPSGun;
using GamePlay::GunHand;
using GamePlay::Player;
using GamePlay::PlayerController;
using Kind = Gun::NonSafetyType;

class FirstPersonTest : public TargetTest {
 protected:
  // The parts of one armed player that the tests act on. The scene owns them all, so the pointers
  // are dead once their objects are destroyed.
  struct Held {
    Gun* gun;
    FPSGun* weapon;
    GunHand* hand;
    PlayerController* look;
    Camera* main;
    Camera* weaponCamera;
    SceneObject* gunBody;  // a collider on the gun, straight ahead on the centre line
  };

  // A player at the origin with its eyes at `eyeHeight`, holding a code-built gun of `kind` with
  // `rounds` in its magazine; hands without an animator (idle, a reload refills the next frame).
  Held Make(Kind kind, float fireRate, int rounds, float eyeHeight = 1.6f) {
    // The player, the gun and the hands are built as separate roots. One frame lets their
    // components start, ArmPlayer then puts the gun into the hands, and a second frame lets the
    // armed state settle before a test begins.
    auto& body = SceneObject::Create("Player");
    auto& pivot = SceneObject::Create("Pivot", &body.transform());
    pivot.transform().SetLocalPosition({0, eyeHeight, 0});
    auto& cam = SceneObject::Create("Main Camera", &pivot.transform());
    cam.SetTag("MainCamera");
    auto& main = cam.AddComponent<Camera>();
    auto& wcam = SceneObject::Create("Weapon Camera", &pivot.transform()).AddComponent<Camera>();
    auto& holder = SceneObject::Create("Holder", &pivot.transform());
    auto& look = body.AddComponent<PlayerController>();
    look._pivotTransform = &pivot.transform();
    auto& player = body.AddComponent<Player>();
    player._controller = &look;
    player._gunHandHolder = &holder.transform();
    player._cam = &main;
    player.wpnCamera = &wcam;

    auto& gunObject = SceneObject::Create("Gun_test_0");
    auto& gun = gunObject.AddComponent<Gun>();
    gun._normalFireRate = fireRate;
    gun._safetySwitchDetails.nonSafetyType = kind;
    auto& holderOfRounds = gunObject.AddComponent<BulletProviderHolder>();
    auto& mag = SceneObject::Create("Magazine", &gunObject.transform()).AddComponent<SimpleBulletProvider>();
    mag._maxBullets = rounds;
    // The gun reaches its rounds through the holder, and the holder through this list; both links
    // are made before the first frame runs.
    holderOfRounds._bulletProvider.emplace_back(&mag);
    gun._bulletProviderHolder = &holderOfRounds;
    auto& gunBody = SceneObject::Create("Body", &gunObject.transform());
    // Puts the collider 0.6 in front of the gun's origin, where a shot along the centre line would
    // meet it first.
    gunBody.transform().SetLocalPosition({0, 0, 0.6f});
    gunBody.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.4f};

    auto& hands = SceneObject::Create("Hands");
    auto& hand = hands.AddComponent<GunHand>();
    // The resting field of view of both cameras, to which the zoom test expects them to return.
    hand._normalFieldOfView = 40;
    player._defaultGunHand = &hand;
    Step();
    // The gun has no first-person data of its own, so the player's default hands are chosen.
    EXPECT_EQ(GamePlay::ArmPlayer(player, gun, false), &hand);
    Step();
    // The first-person weapon is read from the hands only now, because hands that were never armed
    // have none.
    return {&gun, hand.GetFPSGun(), &hand, &look, &main, &wcam, &gunBody};
  }

  // Presses and lets go of the trigger at the given frames (60 frames a second).
  int ShotsOfPresses(Held& h, const std::vector<int>& pressFrames) {
    // Counts the shots that the presses bring. The frames are counted from this call and must
    // ascend, since each wait is the difference to the press before: {1, 7, 16} steps 1, 6 and 9
    // frames. Press and release fall between the same two frames, so a shot must come from the
    // press itself.
    int shots = 0;
    h.weapon->Shooted.Add([&shots] { ++shots; });
    int frame = 0;
    for (int at : pressFrames) {
      Step(at - frame);
      frame = at;
      h.hand->StartAttacking();
      h.hand->StopAttacking();
    }
    return shots;
  }

  void TearDown() override {
    Time::SetTimeScale(1);
    TargetTest::TearDown();
  }
};

TEST_F(FirstPersonTest, SingleFireShootsOncePerPressAtMostOncePerFireRate) {
  struct Case {
    std::vector<int> pressFrames;
    int shots;
  };
  // 0.2 s between shots: 0.1 s apart (6 frames) fire once, 0.25 s apart (15 frames) twice.
  for (const Case& c : {Case{{1, 7}, 1}, Case{{1, 16}, 2}, Case{{1, 7, 16, 19, 31}, 3}}) {
    Held h = Make(Kind::SINGLE, 0.2f, 30);
    EXPECT_EQ(ShotsOfPresses(h, c.pressFrames), c.shots) << c.pressFrames.size() << " presses";
    EXPECT_EQ(h.weapon->CurrentBullet, 30 - c.shots);
    EXPECT_FALSE(h.weapon->Attacking());
    Destroy(&h.gun->sceneObject());
    Destroy(&h.hand->sceneObject());
    // This is the player's body, and its cameras go with it; otherwise two main cameras would
    // exist in the next case.
    Destroy(&h.look->sceneObject());
    Step();
  }
}

TEST_F(FirstPersonTest, AutomaticFireWhileHeldKeepsTheFireRateAndAtMostOneShotAFrame) {
  Held h = Make(Kind::CONTINUES, 0.1f, 30);
  // The fire kind decides which weapon class the hands receive.
  EXPECT_NE(dynamic_cast<GamePlay::ContinuesFPSGun*>(h.weapon), nullptr);
  std::vector<int> frames;
  std::vector<double> times;
  h.weapon->Shooted.Add([&] {
    frames.push_back(Time::frameCount());
    times.push_back(Time::time());
  });
  h.hand->StartAttacking();
  // Automatic fire is driven by the frame update, so the press alone shoots nothing, whereas
  // single fire shoots inside StartAttacking.
  EXPECT_TRUE(frames.empty()) << "the first shot comes on the frame after the press";
  Step(60);
  h.hand->StopAttacking();
  // Shots after the release would be logged here and break the upper bound below.
  Step(30);
  // A second of fire at 0.1 s: nine or ten shots (six frames are 0.1 s give or take a rounding).
  ASSERT_GE(frames.size(), 9u);
  EXPECT_LE(frames.size(), 10u);
  for (size_t i = 1; i < frames.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 0.1 - 1e-6) << "shot " << i;
    // Six frames can add up to slightly less than 0.1 s; the shot then waits for the seventh.
    EXPECT_LE(frames[i] - frames[i - 1], 7) << "shot " << i;
  }
  EXPECT_EQ(h.weapon->CurrentBullet, 30 - static_cast<int>(frames.size()));
}

TEST_F(FirstPersonTest, TheFireKindFollowsTheSelectorOnlyOnSingleOrAutomatic) {
  using Mode = SafetySwitch::SafetyMode;
  struct Case {
    bool selector;
    Mode at;
    Kind own;
    Kind expected;
  };
  // A selector on SINGLE or CONTINUES overrides the gun's own kind. On LOCK it names no fire kind,
  // so the gun's own is kept, as it is without a selector, where the mode in the table is not
  // used.
  for (const Case& c : {Case{false, Mode::LOCK, Kind::SINGLE, Kind::SINGLE}, Case{false, Mode::LOCK, Kind::CONTINUES, Kind::CONTINUES},
                        Case{true, Mode::SINGLE, Kind::CONTINUES, Kind::SINGLE}, Case{true, Mode::CONTINUES, Kind::SINGLE, Kind::CONTINUES},
                        Case{true, Mode::LOCK, Kind::CONTINUES, Kind::CONTINUES}, Case{true, Mode::LOCK, Kind::SINGLE, Kind::SINGLE}}) {
    auto& o = SceneObject::Create("Gun");
    auto& gun = o.AddComponent<Gun>();
    gun._safetySwitchDetails.nonSafetyType = c.own;
    if (c.selector) {
      auto& selector = SceneObject::Create("Selector", &o.transform()).AddComponent<SafetySwitch>();
      selector.safetyMode = c.at;
      gun._safetySwitchDetails.safetySwitch = &selector;
    }
    EXPECT_EQ(FPSGun::FireKindOf(gun), c.expected) << c.selector << " " << static_cast<int>(c.at);
    Destroy(&o);
  }
}

TEST_F(FirstPersonTest, TheCentreRayPassesTheHeldGunAndKillsThroughTheZoneInTheMiddle) {
  struct Case {
    float eyeHeight;
    GamePlay::PartType zone;
  };
  for (const Case& c : {Case{1.6f, GamePlay::PartType::Head}, Case{1.1f, GamePlay::PartType::Center}}) {
    auto& target = Spawn({0, 0, 5});
    Step(3);
    std::optional<GamePlay::PartType> killedBy;
    target.Died.Add([&](GamePlay::Target*, GamePlay::Part* part) { killedBy = part->PartType(); });
    Held h = Make(Kind::SINGLE, 0.2f, 5, c.eyeHeight);
    // The gun's body stands on the centre line in front of the eyes, on the weapon layer.
    EXPECT_EQ(h.gunBody->layer(), static_cast<int>(GamePlay::Layer::Weapon));
    EXPECT_EQ(h.hand->sceneObject().layer(), static_cast<int>(GamePlay::Layer::Weapon));
    // A ray limited to layer 10 does hit something on the centre line, so the kill below shows
    // that the shot's own ray passes the gun and not that the way was clear.
    EXPECT_TRUE(Physics::Raycast(h.main->ViewportPointToRay({0.5f, 0.5f, 0}), Physics::Infinity, 1 << 10).has_value());
    h.hand->StartAttacking();
    // Checked without a step, since a single shot is fired and lands within the press.
    ASSERT_TRUE(killedBy.has_value()) << c.eyeHeight;
    EXPECT_EQ(*killedBy, c.zone);
    Destroy(&target.sceneObject());
    Destroy(&h.gun->sceneObject());
    Destroy(&h.hand->sceneObject());
    Destroy(&h.look->sceneObject());
    Step();
  }
}

TEST_F(FirstPersonTest, TheLastRoundFiresThenADryClickStopsTheBurstAndTheHandsReloadByThemselves) {
  Held h = Make(Kind::CONTINUES, 0.1f, 3);
  int dry = 0;
  h.weapon->DryShooted.Add([&dry] { ++dry; });
  h.hand->StartAttacking();
  Step(30);
  // The three rounds go at about frames 1, 7 and 13 and the dry click follows near 19, all within
  // the 30 frames.
  EXPECT_EQ(h.weapon->ShotsFired(), 3);
  EXPECT_EQ(dry, 1);
  // The trigger was never let go, so the burst was ended by the click and not by a release.
  EXPECT_FALSE(h.weapon->Attacking()) << "a dry click ends automatic fire";
  Step(3);
  EXPECT_EQ(h.weapon->CurrentBullet, 3) << "the hands reloaded once idle";
  EXPECT_FALSE(h.hand->Reloading());
  h.hand->StartAttacking();  // a new press is needed, and fires again
  // Time for one shot only, as the next would be due six frames later.
  Step(2);
  h.hand->StopAttacking();
  EXPECT_EQ(h.weapon->ShotsFired(), 4);
}

TEST_F(FirstPersonTest, AReloadIsRefusedWhenFullOrFiringAndNeverLeavesTheHandsStuck) {
  Held h = Make(Kind::CONTINUES, 0.1f, 10);
  h.hand->Reload();
  EXPECT_FALSE(h.hand->Reloading()) << "full";
  // The two levels refuse differently: the hands ignore the request and stay free, while the
  // weapon throws, so whoever calls the weapon directly must be ready for that.
  EXPECT_THROW(h.weapon->Reload(), InvalidOperationException);
  h.hand->StartAttacking();
  Step(20);
  EXPECT_THROW(h.weapon->Reload(), InvalidOperationException);
  h.hand->Reload();
  EXPECT_FALSE(h.hand->Reloading()) << "during a burst";
  h.hand->StopAttacking();
  const int left = h.weapon->CurrentBullet;
  // A full magazine would be refused, which would make the reload below prove nothing.
  ASSERT_LT(left, 10);
  // The magazine is filled some other way before the hands' refill comes: the hands are free again.
  h.hand->Reload();
  EXPECT_TRUE(h.hand->Reloading());
  h.hand->StartAttacking();
  EXPECT_FALSE(h.weapon->Attacking()) << "no firing while reloading";
  // Fills the magazine behind the hands' back. When their own refill falls due the magazine is
  // full, the state in which a reload is refused, and they must still come out of reloading.
  h.weapon->Reload();
  Step(3);
  EXPECT_FALSE(h.hand->Reloading());
  EXPECT_EQ(h.weapon->CurrentBullet, 10);
  // Leaving in the middle of a reload frees the hands too.
  h.hand->StartAttacking();
  // At least one round has to go, or the next reload would be refused as full.
  Step(2);
  h.hand->StopAttacking();
  h.hand->Reload();
  ASSERT_TRUE(h.hand->Reloading());
  h.hand->sceneObject().SetActive(false);
  // No frame is stepped in between: switching the hands off ends the reload at once.
  EXPECT_FALSE(h.hand->Reloading());
}

TEST_F(FirstPersonTest, ZoomEasesBothCamerasInAndOutAndAReloadZoomsOutFirst) {
  Held h = Make(Kind::SINGLE, 0.2f, 10);
  // The weapon gives its data out as const, so the cast lets the test set the zoom before aiming
  // starts.
  GunFpsData& data = const_cast<GunFpsData&>(h.weapon->FpsData());
  data.zoomFieldOfView = 25;
  // Zero is not used as an angle: the weapon camera is expected at 60 once zoomed in.
  data.zoomFieldOfViewWpnCamera = 0;  // 60
  data.zoomRelativeTransform.isPerspective = true;
  data.zoomRelativeTransform.ortoSize = 0.3f;
  std::vector<bool> changes;
  h.hand->AimStateChanged.Add([&changes](bool on) { changes.push_back(on); });
  EXPECT_FLOAT_EQ(h.main->fieldOfView, 40);
  ASSERT_TRUE(h.hand->TryStartAiming());
  // A second request while already aiming is refused, and it raises no further change notice.
  EXPECT_FALSE(h.hand->TryStartAiming());
  Step(3);
  EXPECT_TRUE(h.hand->Zooming());
  EXPECT_FALSE(h.weaponCamera->orthographic) << "orthographic only once zoomed in";
  Step(60);
  EXPECT_FALSE(h.hand->Zooming());
  EXPECT_FLOAT_EQ(h.main->fieldOfView, 25);
  EXPECT_FLOAT_EQ(h.weaponCamera->fieldOfView, 60);
  EXPECT_TRUE(h.weaponCamera->orthographic);
  EXPECT_FLOAT_EQ(h.weaponCamera->orthographicSize, 0.3f);
  // The hands themselves have moved to the zoom position, not just the cameras.
  EXPECT_LT((h.hand->transform().localPosition() - data.zoomRelativeTransform.position).magnitude(), 1e-4f);
  // A reload while zoomed: perspective at once, aiming until zoomed out, then the refill.
  h.hand->StartAttacking();
  // Spends one round so that the reload is not refused as full.
  h.hand->StopAttacking();
  h.hand->Reload();
  Step();
  EXPECT_FALSE(h.weaponCamera->orthographic);
  // Aiming and reloading overlap here: the reload has been accepted but waits until the zoom is
  // out.
  EXPECT_TRUE(h.hand->Aiming());
  EXPECT_TRUE(h.hand->Reloading());
  EXPECT_FALSE(h.hand->TryStartAiming()) << "no zoom while reloading";
  Step(90);
  EXPECT_FALSE(h.hand->Aiming());
  EXPECT_FALSE(h.hand->Reloading());
  EXPECT_EQ(h.weapon->CurrentBullet, 10);
  EXPECT_FLOAT_EQ(h.main->fieldOfView, 40);
  EXPECT_FLOAT_EQ(h.weaponCamera->fieldOfView, 40);
  // One notice for the whole way in and one for the way out; the refused requests left no trace.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(FirstPersonTest, LookingStopsAtTheYawBoundsAcrossNorthAndAtThePitchLimits) {
  Held h = Make(Kind::SINGLE, 0.2f, 10);
  PlayerController& look = *h.look;
  // The lower yaw bound is greater than the upper one, so the allowed arc runs from 300 through 0
  // to 60.
  look._yawBound = {300, 60};
  look._pitchBound = {-20, 25};
  struct Case {
    float yaw;
    Vector2 delta;
    float yawAfter;
  };
  // A yaw outside the arc stops at the bound it crossed: 350 + 100 is 90 and stops at 60, and 10 -
  // 100 is 270 and stops at 300. The other two stay inside, and 10 + 20 = 30 shows one degree per
  // unit.
  for (const Case& c : {Case{350, {100, 0}, 60}, Case{10, {-100, 0}, 300}, Case{10, {20, 0}, 30}, Case{350, {-40, 0}, 310}}) {
    look.SetYaw(c.yaw);
    look.Look(c.delta);
    EXPECT_NEAR(PlayerController::Normalize(look.Yaw()), c.yawAfter, 1e-3f) << c.yaw << " by " << c.delta.x;
  }
  look.SetPitch(0);
  look.Look({0, 40});
  // A positive y raises the pitch here: 0 + 40 stops at 25, and 25 - 80 = -55 then stops at -20.
  EXPECT_NEAR(look.Pitch(), 25, 1e-3f);
  look.Look({0, -80});
  EXPECT_NEAR(PlayerController::Normalize(look.Pitch()), 340, 1e-3f);  // -20
  // Each shot tips the view up 0.3 degrees; past the limit only until the next look frame.
  look.OnShooted();
  EXPECT_NEAR(PlayerController::Normalize(look.Pitch()), 339.7f, 1e-3f);
  // A look without movement still applies the limits, which takes the recoil's excess back.
  look.Look({0, 0});
  EXPECT_NEAR(PlayerController::Normalize(look.Pitch()), 340, 1e-3f);
}

TEST_F(FirstPersonTest, AGunsOwnFirstPersonDataAndHandsWinOverTheRangesDefaults) {
  auto& body = SceneObject::Create("Player");
  auto& player = body.AddComponent<Player>();
  auto& rangeHands = SceneObject::Create("RangeHands").AddComponent<GunHand>();
  player._defaultGunHand = &rangeHands;
  auto& gunObject = SceneObject::Create("Gun_own_0");
  auto& gun = gunObject.AddComponent<Gun>();
  // The hands start as a child of the gun, and arming turns this round so that the gun hangs under
  // the hands.
  auto& ownHands = SceneObject::Create("OwnHands", &gunObject.transform()).AddComponent<GunHand>();
  auto& provider = gunObject.AddComponent<FixedGunFpsDataProvider>();
  provider._data.hand = &ownHands.sceneObject();
  provider._data.zoomFieldOfView = 30;
  gun._fpsDataProvider = &provider;
  Step();
  EXPECT_EQ(GamePlay::ArmPlayer(player, gun, false), &ownHands);
  EXPECT_EQ(ownHands.GetFPSGun()->FpsData().zoomFieldOfView, 30);
  // The range's hands were passed over, so they never received a weapon.
  EXPECT_EQ(rangeHands.GetFPSGun(), nullptr);
  EXPECT_EQ(&gun.transform().parent()->sceneObject(), &ownHands.sceneObject()) << "the gun sits in its own hands";
  // Without a provider: the defaults.
  EXPECT_EQ(Gun().SelectedGunFpsData().zoomFieldOfView, GunFpsData{}.zoomFieldOfView);
}

TEST_F(FirstPersonTest, NormalizingAnglesLandsInZeroTo360) {
  // Angles more than one turn away need several turns added or removed: -725 + 3 * 360 = 355. A
  // full turn gives 0, so 360 itself is outside the range.
  for (auto [in, out] : std::vector<std::pair<float, float>>{{0, 0}, {360, 0}, {-30, 330}, {725, 5}, {-725, 355}})
    EXPECT_NEAR(PlayerController::Normalize(in), out, 1e-4f) << in;
}

}  // namespace
}  // namespace fs::testing
