// The bolt carrier on the rig: feeding, chambering, ejecting live rounds and cases, holding open,
// a re-grab during ejection, thrown cartridges as falling bodies, and the guards of its automatic moves.
#include "mechanics/RigFixture.h"

#include "mechanics/BulletProvider.h"
#include "platform/physics/Rigidbody.h"

namespace fs::testing {
namespace {

using State = BoltCarrier::State;

class BoltCarrierTest : public RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    MakeRig();
    Connect();
  }
};

TEST_F(BoltCarrierTest, DrawingChambersFromTheMagazineAndTheNextDrawThrowsALiveRound) {
  magazine().SetCurrentBullets(3);
  ASSERT_EQ(carrier->currentBullet(), nullptr);
  EXPECT_FALSE(carrier->loaded());

  CycleBolt();
  EXPECT_EQ(carrier->currentState(), State::NONE);
  EXPECT_TRUE(carrier->loaded());
  EXPECT_EQ(magazine().currentBullets(), 2);
  EXPECT_EQ(Count("feed"), 1);
  EXPECT_EQ(Count("chamber", "round"), 1);
  EXPECT_EQ(Count("eject"), 0);
  // Chambered: the cartridge sits at the chamber point.
  Vector3 chamber = Find("Action/Chamber").transform().position();
  EXPECT_LT(Vector3::Distance(carrier->currentBullet()->transform().position(), chamber), 1e-3f);

  Bullet* first = carrier->currentBullet();
  CycleBolt();
  EXPECT_EQ(Count("eject", "round"), 1);  // a live round, not a case
  EXPECT_EQ(Count("eject", "case"), 0);
  EXPECT_TRUE(carrier->loaded());
  EXPECT_NE(carrier->currentBullet(), first);
  EXPECT_EQ(magazine().currentBullets(), 1);
  EXPECT_EQ(LiveCartridges(), 1);  // the thrown one left the action
}

TEST_F(BoltCarrierTest, ReleaseBeforeTheExitPointPutsTheRoundBack) {
  CycleBolt();
  Bullet* chambered = carrier->currentBullet();
  PressBolt();
  DragBoltTo(0.5f);
  ReleaseAndSettle();
  EXPECT_EQ(carrier->currentBullet(), chambered);
  EXPECT_TRUE(carrier->loaded());
  EXPECT_EQ(Count("eject"), 0);
  EXPECT_EQ(magazine().currentBullets(), 29);
}

TEST_F(BoltCarrierTest, AnEmptyMagazineHoldsTheBoltOpenAndLimitsItsTravel) {
  magazine().SetCurrentBullets(1);
  CycleBolt();
  ASSERT_TRUE(carrier->loaded());
  gun->MSafetySwitchDetails().safetySwitch->safetyMode = SafetySwitch::SafetyMode::SINGLE;
  gun->ShootTheBullet({});  // the last round: the action cycles by itself and finds the magazine empty
  EXPECT_EQ(gun->shots(), 1);
  for (int i = 0; i < 120 && carrier->currentState() != State::RETURN_LOCKED; ++i) Step(1);
  EXPECT_EQ(carrier->currentState(), State::RETURN_LOCKED);
  EXPECT_EQ(Count("eject", "case"), 1);
  EXPECT_FALSE(carrier->loaded());
  EXPECT_NEAR(carrier->normalized(), 0.8f, 1e-3f);

  // Held open: pushing forward stops at the lock point, the rear is still reachable.
  PressBolt();
  DragBoltTo(0.2f, 60);
  EXPECT_NEAR(carrier->normalized(), 0.8f, 1e-3f);
  DragBoltTo(1.0f);
  EXPECT_NEAR(carrier->normalized(), 1.0f, 1e-3f);
  ReleaseAndSettle();
  EXPECT_EQ(carrier->currentState(), State::RETURN_LOCKED);

  // A fresh magazine: the next draw feeds and closes.
  magazine().SetCurrentBullets(30);
  CycleBolt();
  EXPECT_EQ(carrier->currentState(), State::NONE);
  EXPECT_TRUE(carrier->loaded());
}

TEST_F(BoltCarrierTest, ARegrabDuringEjectionTakesExactlyOneRound) {
  CycleBolt();
  ASSERT_TRUE(carrier->loaded());
  PressBolt();
  DragBoltTo(1.0f);
  ASSERT_EQ(carrier->currentState(), State::BULLET_EJECTING);
  // Let go and take hold again at once, while the ejection's wait still runs.
  source.Release();
  PressBolt();
  EXPECT_EQ(carrier->currentState(), State::BULLET_EJECTING);
  source.MoveWorld(carrier->touchableGO()->transform(), {0, 0, 0.002f});
  for (int i = 0; i < 30; ++i) Step(1);
  ReleaseAndSettle();
  EXPECT_EQ(Count("feed"), 2);  // the first stroke's and this one's
  EXPECT_EQ(magazine().currentBullets(), 28);
  EXPECT_EQ(LiveCartridges(), 1);  // no orphan left on the feed path
  EXPECT_TRUE(carrier->loaded());
}

TEST_F(BoltCarrierTest, ThrownCartridgesFallToTheFloorAndAreRemoved) {
  CycleBolt();
  PressBolt();
  DragBoltTo(1.0f);
  Step(1);
  std::vector<Bullet*> thrown;
  for (const auto& root : world.activeScene().roots())
    if (auto* b = root->GetComponent<Bullet>()) thrown.push_back(b);
  ASSERT_EQ(thrown.size(), 1u);
  Ref<SceneObject> body = &thrown[0]->sceneObject();
  EXPECT_TRUE(thrown[0]->rigid()->enabled());
  EXPECT_FALSE(thrown[0]->rigid()->isKinematic);
  float start = body->transform().position().y;
  Step(90);  // 1.5 s: landed
  ASSERT_TRUE(body);
  float y = body->transform().position().y;
  EXPECT_LT(y, start - 0.2f);
  EXPECT_LT(y, 0.03f);  // on the floor, not through it
  EXPECT_GT(y, -0.01f);
  EXPECT_TRUE(thrown[0]->resting());  // lying still: out of the simulation until it is removed
  EXPECT_FALSE(thrown[0]->rigid()->enabled());
  Step(60);  // past its two seconds
  EXPECT_FALSE(body);
  ReleaseAndSettle();
}

TEST_F(BoltCarrierTest, TheRangeModesThrowACaseWithoutTouchingTheChamber) {
  CycleBolt();
  Bullet* chambered = carrier->currentBullet();
  carrier->EjectShellOrBulletCorFPS();
  EXPECT_EQ(carrier->currentBullet(), chambered);
  EXPECT_TRUE(carrier->loaded());
  EXPECT_EQ(Count("eject", "case"), 1);
}

TEST_F(BoltCarrierTest, FiringCyclesTheActionAndTheNextRoundIsChambered) {
  CycleBolt();
  Bullet* fired = carrier->TakeBulletToShoot();
  ASSERT_NE(fired, nullptr);
  EXPECT_TRUE(fired->shooted());
  EXPECT_FALSE(fired->bulletHead->activeSelf());  // a case has no head
  for (int i = 0; i < 120 && !carrier->loaded(); ++i) Step(1);
  EXPECT_TRUE(carrier->loaded());
  EXPECT_EQ(Count("eject", "case"), 1);
  EXPECT_EQ(magazine().currentBullets(), 28);
  EXPECT_EQ(carrier->TakeBulletToShoot() != nullptr, true);
  EXPECT_EQ(carrier->TakeBulletToShoot(), nullptr);  // mid-cycle: not loaded
}

TEST_F(BoltCarrierTest, ASpeedFactorAtOrBelowZeroIsRefused) {
  EXPECT_THROW(carrier->SetSpeedFactor(0), ArgumentException);
  EXPECT_THROW(carrier->SetSpeedFactor(-1), ArgumentException);
  EXPECT_EQ(carrier->speedFactor(), 1.0f);
}

TEST_F(BoltCarrierTest, AnAutomaticMoveThatCannotArriveEndsWhereItIsHeld) {
  magazine().SetCurrentBullets(0);
  CycleBolt();
  ASSERT_EQ(carrier->currentState(), State::RETURN_LOCKED);
  // Held open, the travel starts at the lock point: a move to the front can never get there.
  bool finished = false;
  carrier->AutoMoveHandleTo(carrier->minPosition(), 1.0f, [&] { finished = true; });
  for (int i = 0; i < 60 && !finished; ++i) Step(1);
  EXPECT_TRUE(finished);
  EXPECT_NEAR(carrier->normalized(), 0.8f, 1e-3f);
}

TEST_F(BoltCarrierTest, TheTraceRecordsStatesWithTheirPositions) {
  CycleBolt();
  std::vector<std::string> states;
  for (auto& e : trace->events())
    if (e.event == "state") {
      states.push_back(e.value);
      EXPECT_FALSE(std::isnan(e.position));
    }
  EXPECT_EQ(states, (std::vector<std::string>{"MOVING", "NONE"}));
  CycleBolt();
  states.clear();
  for (auto& e : trace->events())
    if (e.event == "state") states.push_back(e.value);
  EXPECT_EQ(states, (std::vector<std::string>{"MOVING", "NONE", "MOVING", "BULLET_EJECTING", "MOVING", "NONE"}));
  // Game time only goes forward.
  for (size_t i = 1; i < trace->events().size(); ++i) EXPECT_GE(trace->events()[i].time, trace->events()[i - 1].time);
}

TEST_F(BoltCarrierTest, AManualActionKeepsTheFiredCaseUntilTheHandleIsCycled) {
  carrier->_autoLoadBullet = false;
  CycleBolt();
  Bullet* fired = carrier->TakeBulletToShoot();
  ASSERT_NE(fired, nullptr);
  Step(30);
  EXPECT_EQ(carrier->currentBullet(), fired);  // still in the chamber
  EXPECT_FALSE(carrier->loaded());
  EXPECT_EQ(carrier->normalized(), 0.0f);
  CycleBolt();
  EXPECT_EQ(Count("eject", "case"), 1);
  EXPECT_TRUE(carrier->loaded());
}

TEST_F(BoltCarrierTest, WhileEjectingTheHandleStopsJustBehindTheExitPoint) {
  CycleBolt();
  PressBolt();
  DragBoltTo(1.0f);
  ASSERT_EQ(carrier->currentState(), State::BULLET_EJECTING);
  // Pushed forward at once, within the ejection's wait.
  Vector3 forward = carrier->transform().TransformDirection(carrier->direction()) * -0.004f;
  for (int i = 0; i < 30; ++i) source.MoveWorld(carrier->touchableGO()->transform(), forward);
  EXPECT_EQ(carrier->currentState(), State::BULLET_EJECTING);
  EXPECT_NEAR(carrier->normalized(), carrier->minExitNormalized - 0.0005f, 1e-4f);
  ReleaseAndSettle();
}

TEST_F(BoltCarrierTest, ASpeedFactorOfTwoHalvesTheWaitAfterAnEjection) {
  carrier->SetSpeedFactor(2);
  CycleBolt();
  PressBolt();
  DragBoltTo(1.0f);
  Step(30);
  ReleaseAndSettle();
  double ejected = -1, fed = -1;
  for (auto& e : trace->events()) {
    if (e.event == "eject") ejected = e.time;
    if (e.event == "feed" && ejected >= 0) fed = e.time;
  }
  ASSERT_GE(ejected, 0);
  EXPECT_NEAR(fed - ejected, 0.15, 1.0 / 60 + 1e-6);  // to the frame
}

TEST(WayPathTest, EachPointTakesItsShareOfTheTravel) {
  World world;
  SceneObject& start = SceneObject::Create("Start");
  SceneObject& a = SceneObject::Create("A");
  SceneObject& b = SceneObject::Create("B");
  SceneObject& c = SceneObject::Create("C");
  a.transform().SetPosition({1, 0, 0});
  b.transform().SetPosition({2, 0, 0});
  c.transform().SetPosition({2, 4, 0});
  WayPath path;
  path.startPoint = &start.transform();
  path.pathPoints = {{&a.transform(), 1}, {&b.transform(), 1}, {&c.transform(), 2}};
  struct Case {
    float t;
    Vector3 at;
  } cases[] = {{0, {0, 0, 0}}, {0.125f, {0.5f, 0, 0}}, {0.5f, {2, 0, 0}}, {0.75f, {2, 2, 0}}, {1, {2, 4, 0}}};
  for (auto& k : cases) {
    Vector3 p;
    Quaternion r;
    path.CalculateValues(k.t, p, r);
    EXPECT_LT(Vector3::Distance(p, k.at), 1e-5f) << k.t;
  }
}

TEST_F(BoltCarrierTest, TheTraceKeepsOnlyItsLastEvents) {
  trace->capacity = 3;
  for (int i = 0; i < 5; ++i) trace->Append({static_cast<double>(i), "Action", "feed", std::to_string(i)});
  ASSERT_EQ(trace->events().size(), 3u);
  EXPECT_EQ(trace->events().front().value, "2");
  EXPECT_EQ(MechanismTrace::ToJson(trace->events().back()), R"({"t":4.0,"part":"Action","event":"feed","value":"4"})");
}

}  // namespace
}  // namespace fs::testing
