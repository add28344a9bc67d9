// The four kinds of bolt carrier on the rig: the rig's carrier is swapped for the kind, with the same
// configured values, before its first frame.
#include "mechanics/RigFixture.h"

#include "mechanics/AkBoltCarrier.h"
#include "mechanics/AmericanRiffleBoltCarrier.h"
#include "mechanics/ShotGunBoltCarrier.h"
#include "mechanics/SniperBoltCarrier.h"
#include "platform/data/TypeRegistry.h"

namespace fs::testing {
namespace {

using State = BoltCarrier::State;
using Mode = SafetySwitch::SafetyMode;

class KindTest : public RigTest {
 protected:
  // The rig with its carrier replaced by a T carrying the same configured values.
  template <class T>
  T& MakeKindRig(const std::function<void(T&)>& configure = {}) {
    MakeRig();
    BoltCarrier& base = *carrier;
    SceneObject& action = base.sceneObject();
    action.SetActive(false);
    T& kind = action.AddComponent<T>();
    for (const FieldInfo& f : TypeRegistry::Global().Find("BoltCarrier")->fields)
      SetFieldFromJson(kind, f.name, FieldToJson(base, f.name), *resources);
    base.SetEnabled(false);
    if (configure) configure(kind);
    action.SetActive(true);
    // The gun hears the carrier it is activated with: swapped while switched off, as a builder would.
    gun->SetEnabled(false);
    gun->_boltCarrierDetails.boltCarrier = &kind;
    gun->SetEnabled(true);
    carrier = &kind;
    Connect();
    return kind;
  }
  Transform& Point(const std::string& name, Vector3 local, Vector3 euler = {}) {
    SceneObject& o = SceneObject::Create(name, &Find("Action").transform());
    o.transform().SetLocalPosition(local);
    o.transform().SetLocalEulerAngles(euler);
    return o.transform();
  }
};

TEST_F(KindTest, AkOnSafeStopsTheHandleAtTheSafeLimitAndAFireModeFreesIt) {
  auto& ak = MakeKindRig<AkBoltCarrier>([this](AkBoltCarrier& k) {
    k.maxHandlePointAtSafetyLocked = &Point("SafeLimit", {0, 0, -0.04f});
    // The rig's plain gun does not hand its selector over; the rifle's class does (AssaultRifleModel).
    k.SetSafetySwitch(gun->MSafetySwitchDetails().safetySwitch.Get());
  });
  ASSERT_EQ(gun->MSafetySwitchDetails().safetySwitch->safetyMode, Mode::LOCK);
  PressBolt();
  DragBoltTo(1.0f, 80);
  EXPECT_NEAR(ak.normalized(), 0.6f / 1.3f, 0.01f);  // 6 of 13 cm
  EXPECT_EQ(Count("feed"), 0);                        // short of the exit point
  ReleaseAndSettle();
  EXPECT_EQ(ak.normalized(), 0.0f);

  gun->MSafetySwitchDetails().safetySwitch->safetyMode = Mode::CONTINUES;
  CycleBolt();
  EXPECT_EQ(Count("feed"), 1);
  EXPECT_TRUE(ak.loaded());
}

TEST_F(KindTest, CarbineChargingHandleHasFreeTravelThenDragsTheBoltAndStaysForwardWhenItFires) {
  constexpr float kEngage = 0.03f;
  auto& ar = MakeKindRig<AmericanRiffleBoltCarrier>([this](AmericanRiffleBoltCarrier& k) {
    Transform& handle = Point("ChargingHandle", {0, 0.028f, 0.02f});
    auto& box = handle.sceneObject().AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {0.03f, 0.01f, 0.03f};
    k.boltHandleOfHandle = &handle;
    k.boltHandleOfHandleMinPoint = &Point("ChargingHandleRest", {0, 0.028f, 0.02f});
    k._maxDFHOHTHIPDirection = kEngage;
  });
  Transform& handle = *ar.boltHandleOfHandle;
  Vector3 rest = handle.position();
  Vector3 back = ar.transform().TransformDirection(ar.direction());
  auto pulled = [&] { return Vector3::Dot(handle.position() - rest, back); };

  source.Press(ar.touchableGO());
  for (int i = 0; i < 5; ++i) source.MoveWorld(handle, back * 0.004f);  // 2 cm: inside the free travel
  EXPECT_NEAR(pulled(), 0.02f, 0.002f);
  EXPECT_EQ(ar.normalized(), 0.0f);
  for (int i = 0; i < 10; ++i) {
    source.MoveWorld(handle, back * 0.004f);
    Step(1);
  }
  EXPECT_NEAR(pulled(), 0.06f, 0.004f);
  EXPECT_NEAR(ar.normalized() * ar.length(), 0.06f - kEngage, 0.004f);  // the bolt follows M behind
  ReleaseAndSettle();
  EXPECT_EQ(ar.normalized(), 0.0f);  // the bolt went home and took the charging handle along
  EXPECT_NEAR(pulled(), kEngage, 0.002f);

  CycleBolt();
  ASSERT_TRUE(ar.loaded());
  // In the action's space: the recoil moves the whole gun.
  auto inAction = [&] { return ar.transform().InverseTransformPoint(handle.position()); };
  Vector3 before = inAction();
  gun->MSafetySwitchDetails().safetySwitch->safetyMode = Mode::SINGLE;
  gun->ShootTheBullet({});
  bool moved = false;
  for (int i = 0; i < 90; ++i) {
    Step(1);
    moved = moved || (inAction() - before).magnitude() > 1e-5f;
  }
  EXPECT_FALSE(moved);  // a shot cycles the bolt only
  EXPECT_TRUE(ar.loaded());
  EXPECT_EQ(Count("eject", "case"), 1);
  EXPECT_TRUE(gun->_bulletGate->open());  // the cover popped on the first bolt movement
}

class SniperTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    sniper = &MakeKindRig<SniperBoltCarrier>([this](SniperBoltCarrier& k) {
      k.minAndMaxHandleAngle = {0, 90};
      k.lockAndUnLockNormalizedOfHandleRot = {0.1f, 0.9f};
      k.rotDirection = TransformDirection::UP;
      k.rotDirectionTransform = &Find("Action").transform();
      k._autoLoadBullet = false;
    });
  }
  void Turn(float upMeters) {
    Vector3 up = sniper->transform().up();
    for (int i = 0; i < 40; ++i) source.MoveWorld(sniper->touchableGO()->transform(), up * (upMeters / 40));
  }
  SniperBoltCarrier* sniper = nullptr;
};

TEST_F(SniperTest, TheHandleMustBeLiftedToSlideAndTurnedDownToFire) {
  PressBolt();
  DragBoltTo(1.0f, 40);
  EXPECT_NEAR(sniper->normalized(), 0.0f, 1e-3f);  // locked: the slide does nothing
  EXPECT_EQ(sniper->handleLockState(), SniperBoltCarrier::HandleLockState::LOCKED);
  Turn(0.15f);  // 0.15 m up x 750 degrees: all the way up
  EXPECT_EQ(sniper->handleLockState(), SniperBoltCarrier::HandleLockState::UNLOCKED);
  DragBoltTo(1.0f);
  EXPECT_EQ(Count("feed"), 1);
  Turn(-0.15f);  // refused while the bolt is open
  EXPECT_EQ(sniper->handleLockState(), SniperBoltCarrier::HandleLockState::UNLOCKED);
  DragBoltTo(0.0f);
  source.Release();
  Step(2);
  EXPECT_EQ(sniper->currentState(), State::NONE);  // no spring: it stays where it was left
  EXPECT_NEAR(sniper->normalized(), 0.0f, 0.005f);
  EXPECT_EQ(Count("chamber", "round"), 1);
  EXPECT_FALSE(sniper->loaded());  // still lifted
  PressBolt();
  Turn(-0.15f);
  source.Release();
  Step(1);
  EXPECT_EQ(sniper->handleLockState(), SniperBoltCarrier::HandleLockState::LOCKED);
  EXPECT_TRUE(sniper->loaded());
  EXPECT_NE(sniper->TakeBulletToShoot(), nullptr);
  Step(30);
  EXPECT_NEAR(sniper->normalized(), 0.0f, 0.005f);  // a manual action does not cycle by itself
  EXPECT_TRUE(sniper->currentBullet()->shooted());
}

class PumpTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    pump = &MakeKindRig<ShotGunBoltCarrier>([](ShotGunBoltCarrier& k) { k._autoLoadBullet = false; });
  }
  void TapPump() {
    source.Tap(pump->touchableGO());
    for (int i = 0; i < 120 && pump->currentState() != State::NONE; ++i) Step(1);
    Step(1);
  }
  ShotGunBoltCarrier* pump = nullptr;
};

TEST_F(PumpTest, TwoTapsChamberTheNextShellAndDragsChangeNothing) {
  TapPump();
  EXPECT_TRUE(pump->isHandleInMax);
  EXPECT_NEAR(pump->normalized(), 1.0f, 1e-3f);
  EXPECT_EQ(Count("feed"), 1);
  EXPECT_FALSE(pump->loaded());
  TapPump();
  EXPECT_FALSE(pump->isHandleInMax);
  EXPECT_EQ(pump->normalized(), 0.0f);
  EXPECT_TRUE(pump->loaded());

  // A press is a tap: the drag that follows it does not move the fore-end.
  pump->OnDetectLinearMove(pump->transform().TransformDirection(pump->direction()) * 0.05f);
  EXPECT_EQ(pump->normalized(), 0.0f);

  // Racking a loaded pump throws the live shell out.
  TapPump();
  TapPump();
  EXPECT_EQ(Count("eject", "round"), 1);
  EXPECT_TRUE(pump->loaded());
}

}  // namespace
}  // namespace fs::testing
