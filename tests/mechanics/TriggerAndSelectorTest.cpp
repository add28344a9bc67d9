// The trigger's firing point reports, its spring-back, the unwrapped rest angle; the selector's
// cycle and its turn; the port cover's taps.
#include "mechanics/RigFixture.h"

#include "mechanics/BulletGate.h"
#include "mechanics/MechanicsUtils.h"
#include "mechanics/SafetySwitch.h"
#include "mechanics/TriggerHolder.h"

namespace fs::testing {
namespace {

using Mode = SafetySwitch::SafetyMode;

class TriggerTest : public RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    MakeRig();
    Connect();
    trigger = gun->MTriggerHolder();
    // The listeners are added after Connect has run its frames, so the counters hold only what a
    // test's own pulls cause.
    trigger->OnTriggerActivated.Add([this] { ++activated; });
    trigger->OnTriggerDeActivated.Add([this] { ++deactivated; });
    trigger->OnTriggerReturned.Add([this] { ++returned; });
    // Pixels on the screen, worked out once. They stay right only while the gun and the camera
    // keep still, which holds as MakeRig keeps the gun level.
    pivot = ScreenOf(trigger->triggerPivot());
  }
  int activated = 0, deactivated = 0, returned = 0;
};

TEST_F(TriggerTest, ReadsAtRestAsUnpulledEvenWhenTheAngleReadsBackBelowZero) {
  EXPECT_NEAR(trigger->NormalizedTrigger(), 0.0f, 1e-4f);
  Vector3 e = trigger->triggerTransform->localEulerAngles();
  trigger->triggerTransform->SetLocalEulerAngles({-0.01f, e.y, e.z});  // reads back as 359.99
  // Confirms that the angle really wrapped. Without this the checks below could pass without
  // touching the case they are for: 359.99 taken as it reads, against a range of 0...25, would
  // look like a full pull.
  EXPECT_GT(trigger->triggerTransform->localEulerAngles().x, 359.0f);
  EXPECT_NEAR(trigger->currentAngle(), -0.01f, 1e-3f);
  EXPECT_LT(trigger->NormalizedTrigger(), 0.01f);
  EXPECT_FALSE(trigger->TriggerActivated());
}

TEST_F(TriggerTest, ReportsActivatedPastTheFiringPointAndDeactivatedBelowIt) {
  // The firing point is 12.5, and PullTo stops within 0.05 of its target, so 12 and 13 fall
  // clearly on either side.
  PullTo(12);  // firing point: half of 0...25
  EXPECT_EQ(activated, 0);
  PullTo(13);
  EXPECT_EQ(activated, 1);
  PullTo(24);
  // Pulling on from 13 to 24 adds no second report: it is the crossing that counts, not being past
  // the point.
  EXPECT_EQ(activated, 1);
  PullTo(12);
  EXPECT_EQ(deactivated, 1);
  PullTo(25);
  // SweepBy moves the pointer without watching the blade, in 20 steps of half a degree, so the
  // finger runs past the stop while the angle must stay at 25.
  SweepBy(10);  // further on: clamped at the full pull
  EXPECT_NEAR(trigger->currentAngle(), 25.0f, 0.01f);
  EXPECT_EQ(activated, 2);
  EXPECT_EQ(Count("trigger", "activated"), 2);
  // One fewer than the activations, because the trigger is still held at the end.
  EXPECT_EQ(Count("trigger", "deactivated"), 1);
}

TEST_F(TriggerTest, SpringsBackReportingDeactivatedThenReturned) {
  PullTo(25);
  ASSERT_EQ(activated, 1);
  source.Release();
  // Letting go reports nothing by itself; the blade has to travel back over the coming frames
  // first.
  EXPECT_EQ(returned, 0);
  Step(30);  // 200 degrees per second: well back
  EXPECT_EQ(deactivated, 1);
  EXPECT_EQ(returned, 1);
  EXPECT_NEAR(trigger->currentAngle(), 0.0f, 0.01f);
  // The trace holds them in order: activated, deactivated, returned.
  std::vector<std::string> order;
  for (auto& e : trace->events())
    if (e.event == "trigger") order.push_back(e.value);
  EXPECT_EQ(order, (std::vector<std::string>{"activated", "deactivated", "returned"}));
}

TEST_F(TriggerTest, ATouchDuringTheSpringBackStopsItWhereItIs) {
  PullTo(25);
  source.Release();
  // Release leaves this flag alone, and PullTo presses only when it is false, so it is cleared by
  // hand along with the release.
  pressed = false;
  Step(3);
  float held = trigger->currentAngle();
  // Makes sure that the blade was caught on its way: at rest already, the check that it stays put
  // would prove nothing.
  ASSERT_GT(held, 1.0f);
  source.Press(trigger->touchableGO.Get(), pivot + Vector2{0, -80});
  Step(10);
  EXPECT_NEAR(trigger->currentAngle(), held, 1e-3f);
  EXPECT_EQ(returned, 0);
  source.Release();
  Step(30);
  EXPECT_EQ(returned, 1);
}

TEST_F(TriggerTest, OnSafeTheTriggerMovesButNothingFires) {
  // A round is chambered first, so that the selector, left at its starting LOCK, is what keeps the
  // pull from firing and not an empty chamber.
  CycleBolt();
  ASSERT_TRUE(carrier->loaded());
  PullTo(25);
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(gun->shots(), 0);
  EXPECT_TRUE(carrier->loaded());
}

TEST_F(RigTest, ASlidingTriggerReportsAlongItsLineAndSpringsBack) {
  SceneObject& body = SceneObject::Create("Pistol");
  body.transform().SetPosition({0, 0.3f, 0});
  body.SetActive(false);  // configured before its first enable, as data is
  SceneObject& blade = SceneObject::Create("Blade", &body.transform());
  SceneObject& rest = SceneObject::Create("Rest", &body.transform());
  SceneObject& pulled = SceneObject::Create("Pulled", &body.transform());
  // The pulled point lies 1 cm behind the rest point, so each millimetre of drag is a tenth of the
  // pull.
  pulled.transform().SetLocalPosition({0, 0, -0.01f});
  auto& t = body.AddComponent<TriggerHolder>();
  t._rotate = false;
  t.direction = TransformDirection::BACKWARD;
  t.triggerTransform = &blade.transform();
  t.touchableGO = &blade;
  t._minPoint = &rest.transform();
  t._maxPoint = &pulled.transform();
  body.SetActive(true);
  t.SetInteractionProvider(&source);
  t.SetEnableInteraction(true);
  int activated = 0, deactivated = 0, returned = 0;
  t.OnTriggerActivated.Add([&] { ++activated; });
  t.OnTriggerDeActivated.Add([&] { ++deactivated; });
  t.OnTriggerReturned.Add([&] { ++returned; });

  source.Press(&blade);
  // Four steps of 1 mm over a travel of 10 mm: 0.4, short of the firing point.
  for (int i = 0; i < 4; ++i) source.MoveWorld(blade.transform(), {0, 0, -0.001f});
  EXPECT_NEAR(t.NormalizedTrigger(), 0.4f, 0.02f);
  EXPECT_EQ(activated, 0);
  // With the first four steps this asks for 14 mm of a 10 mm travel, so the last steps push
  // against the end and the reading must stay at 1.
  for (int i = 0; i < 10; ++i) source.MoveWorld(blade.transform(), {0, 0, -0.001f});
  EXPECT_NEAR(t.NormalizedTrigger(), 1.0f, 1e-3f);  // held at the pulled point
  EXPECT_EQ(activated, 1);
  source.MoveWorld(blade.transform(), {0.01f, 0, 0});  // off its line: ignored
  EXPECT_NEAR(t.NormalizedTrigger(), 1.0f, 1e-3f);
  source.Release();
  Step(30);  // 0.05 units per second: 1 cm takes 0.2 s
  EXPECT_EQ(deactivated, 1);
  EXPECT_EQ(returned, 1);
  EXPECT_NEAR(t.NormalizedTrigger(), 0.0f, 1e-3f);
}

class SelectorTest : public RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    MakeRig();
    Connect();
    selector = gun->MSafetySwitchDetails().safetySwitch.Get();
  }
  void Tap() { source.Tap(selector->_touchableGO.Get()); }
  SafetySwitch* selector = nullptr;
};

TEST_F(SelectorTest, TapsCycleSafeAutomaticSingleAndTheModeChangesOnArrival) {
  std::vector<Mode> heard;
  selector->OnSafetyModeChanged.Add([&](Mode m) { heard.push_back(m); });
  // The safe start that the order of the cycle below counts from.
  EXPECT_EQ(selector->safetyMode, Mode::LOCK);
  Tap();
  EXPECT_EQ(selector->safetyMode, Mode::LOCK);  // still turning
  Step(60);
  EXPECT_EQ(selector->safetyMode, Mode::CONTINUES);
  // The second position point belongs to automatic. Rotations are compared in world space, as
  // lever and point may have different parents.
  EXPECT_LT(Quaternion::Angle(selector->transform().rotation(), selector->positionPoints[1]->rotation()), 0.2f);
  Tap();
  Step(60);
  EXPECT_EQ(selector->safetyMode, Mode::SINGLE);
  Tap();
  Step(60);
  EXPECT_EQ(selector->safetyMode, Mode::LOCK);
  EXPECT_EQ(heard, (std::vector<Mode>{Mode::CONTINUES, Mode::SINGLE, Mode::LOCK}));
  EXPECT_EQ(Count("selector", "CONTINUES"), 1);
  EXPECT_EQ(Count("selector", "LOCK"), 1);
}

// The mode changes only when the lever arrives, so during the turn it is still LOCK and the second
// tap aims at CONTINUES again. Counting on from the target instead would end at SINGLE.
TEST_F(SelectorTest, TwoQuickTapsTurnTowardTheSamePosition) {
  Tap();
  Tap();
  Step(60);
  EXPECT_EQ(selector->safetyMode, Mode::CONTINUES);
  // Both taps leave their own entry in the trace, though the lever ends in one place.
  EXPECT_EQ(Count("selector", "CONTINUES"), 2);
}

// The two-position lever skips CONTINUES: from LOCK three taps give SINGLE, LOCK, SINGLE. Each tap
// gets 60 frames, since one made during a turn would aim at the same position again.
TEST_F(SelectorTest, ATwoPositionLeverAlternatesSafeAndItsFireMode) {
  selector->_switchType = SafetySwitch::SwitchType::SINGLE;
  std::vector<Mode> seen;
  for (int i = 0; i < 3; ++i) {
    Tap();
    Step(60);
    seen.push_back(selector->safetyMode);
  }
  EXPECT_EQ(seen, (std::vector<Mode>{Mode::SINGLE, Mode::LOCK, Mode::SINGLE}));
}

TEST_F(SelectorTest, APositionWithoutATransformIsAnError) {
  // Two points are left, enough for LOCK and CONTINUES; SINGLE needs the third, and asking for it
  // must throw instead of reading past the end.
  selector->positionPoints.resize(2);
  EXPECT_THROW(selector->GetRotationForMode(Mode::SINGLE), ArgumentException);
}

class PortCoverTest : public RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    MakeRig();
    Connect();
    gate = gun->_bulletGate.Get();
  }
  BulletGate* gate = nullptr;
};

TEST_F(PortCoverTest, OpensWhenTheBoltMovesAndTapsToggleIt) {
  // Taken before the bolt first moves, so the closing tap can be held to this exact pose.
  Vector3 closed = gate->gateHandle->localEulerAngles();
  EXPECT_FALSE(gate->open());
  CycleBolt();
  EXPECT_TRUE(gate->open());
  source.Tap(gate->touchableGO.Get());
  EXPECT_FALSE(gate->open());
  EXPECT_EQ(gate->gateHandle->localEulerAngles(), closed);
  // No frames are stepped between taps: each one must switch the state at once, so from closed the
  // pair goes open, then closed.
  source.Tap(gate->touchableGO.Get());
  source.Tap(gate->touchableGO.Get());
  EXPECT_FALSE(gate->open());  // two taps: closed again
  CycleBolt();
  EXPECT_TRUE(gate->open());
}

TEST(UnwrapAngle, ShiftsByWholeTurnsIntoOrNearTheRange) {
  struct Case {
    // Whole turns are added or taken off until the angle lies in a...b, or as near to it as it can
    // get. 10 in 350...380 becomes 370. 200 fits 0...25 in no way: it is 175 above the range,
    // while -160 is 160 below, so -160 wins. 30 is only 5 above and stays.
    float angle, a, b, expected;
  } cases[] = {{359.99f, 0, 25, -0.01f}, {12, 0, 25, 12}, {350, -20, 10, -10}, {10, 350, 380, 370}, {200, 0, 25, -160}, {30, 0, 25, 30}};
  for (auto& c : cases) EXPECT_NEAR(Utils::UnwrapAngle(c.angle, c.a, c.b), c.expected, 1e-3f) << c.angle;
}

}  // namespace
}  // namespace fs::testing
