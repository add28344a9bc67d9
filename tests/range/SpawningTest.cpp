// Spawning: the manager's population rule, the 0.5 s wait for the next target, the spawn points'
// choice between timed and moving targets, and layouts with busy, missing or odd spawn points.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"
#include "range/TargetFixture.h"
#include "range/targets/TargetManagerScript.h"

namespace fs::testing {
namespace {

using GamePlay::TargetManagerScript;

// Drives a target manager through layouts built in code, with the spawn points as children of the
// manager's object. Manager() only sets fields, so a test must still call Init() or
// StartCreating() before the points receive the tuning or a target appears. From there a test
// steps the world frame by frame, brings targets down by a shot, by WakeDown() or by plain
// destruction, and reads the outcome from the manager's live list. Chance plays a part in what is
// spawned, so tests that depend on it fix the seed first.
class SpawningTest : public TargetTest {
 protected:
  void SetUp() override {
    TargetTest::SetUp();
    // The keys must match the strings Manager() gives its points. The object name matters too: a
    // copy carries it with "(Clone)" added, and tests tell timed from moving targets by that.
    resources.AddTemplate("Test/Timed", MakeTemplate<GamePlay::TimeoutTarget>("Timed"));
    resources.AddTemplate("Test/Moving", MakeTemplate<GamePlay::MoveTarget>("Moving"));
  }
  TargetManagerScript& Manager(int timedPoints, int movingPoints, int max, float proForMove = 0) {
    auto& root = SceneObject::Create("Manager");
    auto& m = root.AddComponent<TargetManagerScript>();
    m._maxTargetsAtATime = max;
    m._selectableProForMove = proForMove;
    m._timeOutForTarget = 1;
    m._speedOfTarget = 0.5f;
    for (int i = 0; i < timedPoints; ++i) {
      auto& p = SceneObject::Create("Timed" + std::to_string(i), &root.transform());
      // Timed points stand one unit apart in x, and the widest zone is 0.5 wide, so a shot at one
      // point's x cannot meet its neighbour's target.
      p.transform().SetPosition({static_cast<float>(i), 0, 10});
      p.AddComponent<GamePlay::TimeOutTargetSpawnnerPoint>()._targetTemplate = "Test/Timed";
    }
    for (int i = 0; i < movingPoints; ++i) {
      auto& p = SceneObject::Create("Moving" + std::to_string(i), &root.transform());
      p.transform().SetPosition({0, 0, 20.0f + static_cast<float>(i)});
      p.AddComponent<GamePlay::MoveTargetSpawnnerPoint>()._moveTarget = "Test/Moving";
    }
    return m;
  }
  static int Live(TargetManagerScript& m) { return static_cast<int>(m.Targets().size()); }
};

TEST_F(SpawningTest, InitHandsTheTuningToThePoints) {
  auto& m = Manager(2, 1, 3);
  m._targetHealth = 55;
  auto* healthy = SceneObject::Find("Manager/Timed1")->GetComponent<GamePlay::TimeOutTargetSpawnnerPoint>();
  // Health is opted into per point; the manager supplies the amount.
  healthy->_haveHealth = true;
  m.Init();
  ASSERT_EQ(m.SpawnPoints().size(), 3u);
  EXPECT_FLOAT_EQ(healthy->TimeOut, 1);
  EXPECT_FLOAT_EQ(healthy->Health(), 55);
  EXPECT_FLOAT_EQ(SceneObject::Find("Manager/Moving0")->GetComponent<GamePlay::MoveTargetSpawnnerPoint>()->Speed, 0.5f);

  // Asking the point directly leaves the manager's choice out and tests the second hop: the values
  // Init() gave the point must reach the target it makes.
  auto* target = healthy->InstantiateTarget();
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->HaveHealth());
  EXPECT_FLOAT_EQ(target->MaxHealth(), 55);
  EXPECT_FALSE(healthy->Available());
  // Two frames see the rise clip through. WakeDown() then needs one more for the down clip to end,
  // and that is when the point becomes free again.
  Step(2);
  target->WakeDown();
  Step(1);
  EXPECT_TRUE(healthy->Available()) << "a target that went down frees its point";

  // A tuning of 0 keeps the points' own speed and time-out.
  auto& unset = Manager(1, 1, 2);
  unset._speedOfTarget = 0;
  unset._timeOutForTarget = 0;
  // A second root named "Manager" now exists, so the points are looked up from this manager's own
  // transform and not by a world path.
  auto* moving = unset.sceneObject().transform().Find("Moving0")->sceneObject().GetComponent<GamePlay::MoveTargetSpawnnerPoint>();
  auto* timed = unset.sceneObject().transform().Find("Timed0")->sceneObject().GetComponent<GamePlay::TimeOutTargetSpawnnerPoint>();
  moving->Speed = 1.5f;
  timed->TimeOut = 4;
  unset.Init();
  EXPECT_FLOAT_EQ(moving->Speed, 1.5f);
  EXPECT_FLOAT_EQ(timed->TimeOut, 4);
}

TEST_F(SpawningTest, OneAtATimeAndTheNextHalfASecondAfterTheLastWent) {
  // With a moving share of 0.5 each later spawn is a draw; the seed makes the sequence repeatable.
  Random::InitState(7);
  auto& m = Manager(3, 2, 1, 0.5f);
  m.StartCreating();
  ASSERT_EQ(Live(m), 1);
  EXPECT_EQ(m.Targets()[0]->sceneObject().name(), "Timed(Clone)") << "the first target of a game is a timed one";
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    GamePlay::Target* t = m.Targets().at(0);
    Step(1);
    // The x is read at the moment of the shot because a moving target has left its spawn place; y
    // = 1.1 is the centre zone of either kind.
    ASSERT_TRUE(ShootAt(t->transform().position().x, 1.1f)) << "hit the live target where it stands";
    Step(1);  // the shot clip ends
    EXPECT_EQ(Live(m), 0);
    Step(28);  // 0.47 s after
    EXPECT_EQ(Live(m), 0);
    // 28 frames are 0.47 s, just short of the wait; with these 4 it is 32 frames, or 0.53 s, just
    // past it.
    Step(4);
    EXPECT_EQ(Live(m), 1);
    for (int f = 0; f < 120; ++f) {  // never a second one meanwhile
      Step(1);
      if (Live(m) == 0) break;
      ASSERT_LE(Live(m), 1);
    }
    // A target that timed out during the watch left the list empty. This waits for its successor,
    // since the next round starts by taking element 0.
    if (Live(m) == 0) Step(32);
  }
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(SpawningTest, TheRandomCountFillsTheFreePlacesButNeverAll) {
  // The expected sets follow from free = max - live. With nothing free the count is 0, with one
  // free it is 1, otherwise it runs from 1 to free - 1: 4 max and 1 live leave 3 free, so 1 or 2.
  struct Case {
    int max, live;
    std::set<int> counts;
  } cases[] = {{4, 3, {1}}, {4, 1, {1, 2}}, {4, 0, {1, 2, 3}}, {1, 0, {1}}, {4, 4, {0}}, {2, 5, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.max) + " max, " + std::to_string(c.live) + " live");
    auto& m = Manager(6, 0, c.max);
    if (c.live > 0) m.StartCreating();
    // StartCreating() brings the first target and the loop the rest, one per call. Spawn() is not
    // held to the maximum, which is how the last case gets 5 live with a maximum of 2.
    for (int i = 1; i < c.live; ++i) m.Spawn(1, false);
    ASSERT_EQ(Live(m), c.live);
    std::set<int> seen;
    // Comparing whole sets over 60 seeds catches a count that should not occur as well as one that
    // never comes up.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      Random::InitState(seed);
      seen.insert(m.RandomCount());
    }
    EXPECT_EQ(seen, c.counts);
    Destroy(&m.sceneObject());
    // The list is still read after the manager was given to Destroy(), which relies on removal
    // waiting for the next step.
    for (auto* t : m.Targets()) Destroy(&t->sceneObject());
    Step(1);
  }
}

TEST_F(SpawningTest, MovingTargetsComeByTheirShareAndOnlyWhenAllowed) {
  Random::InitState(3);
  auto& always = Manager(1, 1, 5, 1.0f);
  always.StartCreating();
  ASSERT_EQ(Live(always), 1);
  EXPECT_EQ(always.Targets()[0]->sceneObject().name(), "Timed(Clone)");
  // The second argument permits moving targets; with a share of 1 the draw then has to pick the
  // moving point.
  always.Spawn(1, true);
  ASSERT_EQ(Live(always), 2);
  EXPECT_EQ(always.Targets()[1]->sceneObject().name(), "Moving(Clone)");
  auto* moving = dynamic_cast<GamePlay::MoveTarget*>(always.Targets()[1]);
  ASSERT_NE(moving, nullptr);
  EXPECT_FLOAT_EQ(moving->Speed(), 0.5f);

  // One timed and one moving point are both occupied, so three more requests find no point
  // although the maximum of 5 leaves room.
  always.Spawn(3, true);
  EXPECT_EQ(Live(always), 2) << "every point busy: nothing more, nothing fails";
  EXPECT_EQ(always.PickSpawnPoint(true), nullptr);
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(SpawningTest, LayoutsThatWouldNeverSpawnStillPlay) {
  // Only moving points: the first target may be a moving one.
  auto& movingOnly = Manager(0, 1, 2, 0);
  movingOnly.StartCreating();
  EXPECT_EQ(Live(movingOnly), 1);
  Destroy(&movingOnly.sceneObject());
  for (auto* t : movingOnly.Targets()) Destroy(&t->sceneObject());
  Step(1);

  // No place at all (0 at a time): treated as one.
  auto& none = Manager(2, 0, 0);
  none.StartCreating();
  EXPECT_EQ(Live(none), 1);
  // The maximum itself stays 0, so the random count offers nothing; the single target comes from
  // the manager's own fallback.
  EXPECT_EQ(none.RandomCount(), 0);
  GamePlay::Target* t = none.Targets()[0];
  Step(1);
  t->WakeDown();
  Step(1);
  EXPECT_EQ(Live(none), 0);
  Step(32);
  EXPECT_EQ(Live(none), 1);

  // A target removed without going down does not leave the range empty for good.
  Destroy(&none.Targets()[0]->sceneObject());
  // No down event was raised here, so the manager has to notice the missing target itself and
  // start the same half-second wait.
  Step(1);
  EXPECT_EQ(Live(none), 0);
  Step(32);
  EXPECT_EQ(Live(none), 1);

  // A missing template is an error, not a crash, and spawns nothing.
  auto& broken = Manager(1, 0, 1);
  broken.sceneObject().transform().Find("Timed0")->sceneObject().GetComponent<GamePlay::TimeOutTargetSpawnnerPoint>()->_targetTemplate =
      "Test/None";
  broken.StartCreating();
  EXPECT_EQ(Live(broken), 0);
  EXPECT_EQ(Debug::ErrorCount(), 1);
}

TEST_F(SpawningTest, StopCreatingLetsLiveTargetsPlayOnAndSpawnsNoMore) {
  auto& m = Manager(3, 0, 3);
  m.StartCreating();
  GamePlay::Target* t = m.Targets()[0];
  Step(1);
  t->WakeDown();
  // Stopping comes while the target is still going down, so its end falls after the stop and must
  // not start a new wait.
  m.StopCreating();
  // One second is twice the respawn wait, so a pending spawn would have shown.
  Step(60);
  EXPECT_EQ(Live(m), 0);
  m.Spawn(2, false);
  EXPECT_EQ(Live(m), 0);
}

TEST_F(SpawningTest, DamageAndDeathsAreReRaisedByTheManager) {
  auto& m = Manager(1, 0, 1);
  int damaged = 0, died = 0;
  m.TargetDamaged.Add([&](GamePlay::Target*, GamePlay::Part*) { ++damaged; });
  // The comparison adds 1 only for a head hit, so a total of 1 proves both that the event came
  // once and that the right part was passed on.
  m.TargetDied.Add([&](GamePlay::Target*, GamePlay::Part* p) { died += p->PartType() == GamePlay::PartType::Head; });
  m.StartCreating();
  Step(2);
  ASSERT_TRUE(ShootAt(0, 1.6f));
  EXPECT_EQ(damaged, 1);
  EXPECT_EQ(died, 1);
}

}  // namespace
}  // namespace fs::testing
