// Targets: what each hit zone reports, health and death, the clips a kill plays, the life of a
// target from rising to removal, and the two kinds (timed, moving).
#include <gtest/gtest.h>

#include "range/TargetFixture.h"

namespace fs::testing {
namespace {

using GamePlay::PartType;
using GamePlay::SpecialShot;
using GamePlay::Target;
using State = GamePlay::Target::State;

// Records a target's four events so that tests can compare what was raised with the state the
// target reports. Tests call Watch() before the action, then act through rays, WakeDown() or
// elapsed frames. The handlers keep a pointer to the Hits object, so it must stay where it is
// while the target can still raise events. The first test uses a shipped target with real clip
// lengths; the others use code-built ones whose clips end on the next frame, which is why their
// step counts are so small.
struct Hits {
  std::vector<std::string> damaged, died;
  int shotDown = 0, wakedDown = 0;
  void Watch(Target& t) {
    t.Damaged.Add([this](Target*, GamePlay::Part* p) { damaged.push_back(p->name()); });
    t.Died.Add([this](Target*, GamePlay::Part* p) { died.push_back(p->name()); });
    t.ShootedDown.Add([this](Target*) { ++shotDown; });
    t.WakedDown.Add([this](Target*) { ++wakedDown; });
  }
};

TEST_F(TargetTest, ShippedTargetZonesScoreTheirPartsAndKillsPlayTheirClips) {
  // The last two rows hit the same zone in different places: below the centre, and beside it at
  // the centre's own height of 1.1.
  struct Case {
    float x, y;  // world point on the target's face (stand at the origin, 6 m out)
    const char* zone;
    PartType type;
    SpecialShot special;
    const char* clip;
  } cases[] = {
      {0, 1.45f, "Head", PartType::Head, SpecialShot::HeadShot, "ShotInHead"},
      {0, 1.1f, "Center", PartType::Center, SpecialShot::Perfect, "Shot"},
      {0, 0.8f, "Other", PartType::Other, SpecialShot::None, "Shot"},
      {0.18f, 1.1f, "Other", PartType::Other, SpecialShot::None, "Shot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const SceneObject* tmpl = resources.Template("Range/Targets/PopUpTarget");
    ASSERT_NE(tmpl, nullptr);
    auto* target = Instantiate(*tmpl, Vector3{0, 0, 6}, Quaternion::identity()).GetComponent<GamePlay::TimeoutTarget>();
    // A long time-out keeps the target from going down by itself during the test.
    target->SetTimeOut(100);
    Hits hits;
    hits.Watch(*target);
    Step(42);  // the rise clip is done
    ASSERT_EQ(target->CurrentState(), State::WakeUp);
    ASSERT_FALSE(target->Animating());

    auto hit = ShootAt(c.x, c.y);
    ASSERT_TRUE(hit.has_value());
    ASSERT_EQ(hits.died.size(), 1u) << "no health: the first hit kills";
    EXPECT_EQ(hits.died[0], c.zone);
    auto* part = hit->collider->GetComponent<GamePlay::Part>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->PartType(), c.type);
    EXPECT_EQ(GamePlay::SpecialShotOf(part->PartType()), c.special);
    EXPECT_TRUE(target->IsShooted());
    // The animator needs a frame to enter the clip the kill asked for.
    Step(1);
    auto* animator = target->GetComponent<Animator>();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName(c.clip));

    ShootAt(c.x, c.y);
    EXPECT_EQ(hits.damaged.size(), 1u) << "a dead target ignores hits";
    Step(40);
    EXPECT_EQ(hits.shotDown, 1);
    EXPECT_EQ(hits.wakedDown, 0);
    // The Ref turns false once the object is destroyed, whereas the raw pointer would dangle, so
    // nothing may use target after the next step.
    Ref<Target> gone(target);
    Step(35);  // destroyed 0.5 s after the shot clip
    EXPECT_FALSE(gone);
  }
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(TargetTest, HealthIsUsedUpZoneByZoneAndTheBarShowsWhatIsLeft) {
  // The bar source makes itself current when enabled, so it has to exist before the target looks
  // for a bar.
  auto& bars = SceneObject::Create("Bars").AddComponent<RecordingBars>();
  auto& target = Spawn();
  target.SetHaveHealth(true);
  target.SetMaxHealth(100);
  target.SetTimeOut(100);
  Hits hits;
  hits.Watch(target);
  Step(3);
  ASSERT_EQ(bars.made.size(), 1u);
  RecordingBar* bar = bars.made[0].Get();
  // The bar is told the share that is left, not the points: 100 of 100 is 1.
  EXPECT_EQ(bar->shown, std::vector<float>{1});
  auto& center = ZoneOf(target, "Center");
  // Two hits of 40 leave 100 - 80 = 20, which the bar shows as 0.2.
  center._points = 40;

  ASSERT_TRUE(ShootAt(0, 1.1f));
  ASSERT_TRUE(ShootAt(0, 1.1f));
  EXPECT_FLOAT_EQ(target.Health(), 20);
  // The bar catches up on the next frame, so its last value is read after a step. Its OnDead()
  // below comes within the hit itself.
  Step(1);
  ASSERT_FALSE(bar->shown.empty());
  EXPECT_NEAR(bar->shown.back(), 0.2f, 1e-6f);
  EXPECT_TRUE(hits.died.empty());

  ASSERT_TRUE(ShootAt(0, 1.6f));  // the head's 20 points: exactly used up
  EXPECT_FLOAT_EQ(target.Health(), 0);
  ASSERT_EQ(hits.died, std::vector<std::string>{"Head"});
  EXPECT_TRUE(bar->dead);
  // The killing hit raises Damaged as well as Died, hence 3 and not 2.
  EXPECT_EQ(hits.damaged.size(), 3u);
}

TEST_F(TargetTest, ATargetWithoutHealthDiesOnAnyZoneAndShowsNoBar) {
  auto& bars = SceneObject::Create("Bars").AddComponent<RecordingBars>();
  // One height per zone. The lowest, 0.8, is below the centre zone, which ends at 0.95, but inside
  // the other zone, which reaches from 0.6 to 1.4.
  for (float y : {1.6f, 1.1f, 0.8f}) {
    auto& target = Spawn();
    Hits hits;
    hits.Watch(target);
    Step(2);
    ASSERT_TRUE(ShootAt(0, y));
    EXPECT_EQ(hits.died.size(), 1u) << y;
    // Without health the amount reads as infinite, even after death, so death cannot be told from
    // Health() here.
    EXPECT_TRUE(std::isinf(target.Health()));
    // The shot clip and the 0.5 s before removal take about 31 frames; after 40 the dead target no
    // longer stands in front of the next one.
    Step(40);
  }
  EXPECT_TRUE(bars.made.empty());
}

TEST_F(TargetTest, AHitWhileGoingDownStillKillsButATargetThatIsDownTakesNone) {
  auto& target = Spawn();
  Hits hits;
  hits.Watch(target);
  Step(2);
  target.WakeDown();
  EXPECT_EQ(target.CurrentState(), State::WakeDown);
  // No frame has passed since WakeDown(), so the down clip is still running and the zones still
  // take hits.
  ASSERT_TRUE(ShootAt(0, 1.1f));
  EXPECT_EQ(hits.died, std::vector<std::string>{"Center"});
  Step(2);
  EXPECT_EQ(hits.wakedDown, 0) << "the down clip's end no longer counts once shot";
  EXPECT_EQ(hits.shotDown, 1);

  auto& other = Spawn({0, 0, 8});
  Hits later;
  later.Watch(other);
  Step(2);
  other.WakeDown();
  // This frame ends the down clip, and with it the zones go inactive.
  Step(1);
  EXPECT_EQ(later.wakedDown, 1);
  EXPECT_FALSE(ZoneOf(other, "Center").Active());
  ShootAt(0, 1.1f);
  EXPECT_TRUE(later.damaged.empty());
  EXPECT_TRUE(later.died.empty());
}

TEST_F(TargetTest, AShotTargetStaysShot) {
  auto& target = Spawn();
  Hits hits;
  hits.Watch(target);
  Step(2);
  target.partsToDisableFaster = {&ZoneOf(target, "Head")};
  ASSERT_TRUE(ShootAt(0, 1.1f));
  // A shot is final: a later request to go down changes neither the state nor the events.
  target.WakeDown();
  EXPECT_EQ(target.CurrentState(), State::Shooted);
  target.OnCompleteWakeDownAnim();  // a stray clip end
  EXPECT_EQ(hits.wakedDown, 0);
  Step(2);
  EXPECT_EQ(hits.shotDown, 1);
  // The end of the shot clip counts once; a repeated call must not raise ShootedDown again, or
  // listeners would count two targets.
  target.OnCompleteShootAnim();
  EXPECT_EQ(hits.shotDown, 1);
}

TEST_F(TargetTest, ADamageListenerThatDestroysTheTargetDoesNotBreakTheHit) {
  auto& target = Spawn();
  Step(2);
  // The handler runs in the middle of the hit. Destroy() takes the object away later, so the same
  // hit can still go on to raise Died.
  target.Damaged.Add([](Target* t, GamePlay::Part*) { Destroy(&t->sceneObject()); });
  int died = 0;
  target.Died.Add([&](Target*, GamePlay::Part*) { ++died; });
  ASSERT_TRUE(ShootAt(0, 1.1f));
  EXPECT_EQ(died, 1);
  Step(2);
  EXPECT_EQ(SceneObject::Find("CodeTarget"), nullptr);
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(TargetTest, ATimedTargetCountsItsTimeOnlyWhileStanding) {
  auto& target = Spawn();
  target.SetTimeOut(1);
  Hits hits;
  hits.Watch(target);
  Step(1);
  EXPECT_TRUE(target.Animating());
  Step(1);
  EXPECT_FALSE(target.Animating());
  Step(58);  // 0.97 s standing
  EXPECT_EQ(target.CurrentState(), State::WakeUp);
  // 58 frames are 0.97 s and 61 are 1.02 s, so the time-out of 1 s falls within these three. One
  // further frame ends the down clip.
  Step(3);
  EXPECT_EQ(target.CurrentState(), State::WakeDown);
  Step(1);
  EXPECT_EQ(hits.wakedDown, 1);
}

TEST_F(TargetTest, AMovingTargetTravelsToTheEndOfItsTrackAndGoesDown) {
  auto& target = Spawn<GamePlay::MoveTarget>({-2, 0, 5});
  target.StartPoint = {-2, 0, 5};
  target.EndPoint = {2, 0, 5};
  // The track is 4 units long, so at 2 units per second it takes 2 s, or 120 frames. Half a second
  // covers 1 unit, from -2 to -1.
  target.SetSpeed(2);
  Hits hits;
  hits.Watch(target);
  Step(2);
  Step(30);  // half a second at 2 units per second
  EXPECT_NEAR(target.transform().position().x, -1.0f, 0.05f);
  EXPECT_NEAR(target.transform().position().z, 5.0f, 1e-4f);
  // Even all 117 frames so far would cover only 3.9 of the 4 units, so the target starts going
  // down slightly before the end point; hence the loose bound on x.
  Step(85);
  EXPECT_EQ(target.CurrentState(), State::WakeDown);
  EXPECT_GT(target.transform().position().x, 1.6f);
  Step(1);
  EXPECT_EQ(hits.wakedDown, 1);

  auto& stuck = Spawn<GamePlay::MoveTarget>({0, 0, 9});
  stuck.EndPoint = {3, 0, 9};
  // At speed 0 the end is never reached, so arrival cannot be the only thing that sends a target
  // down.
  stuck.SetSpeed(0);
  Step(3);
  EXPECT_EQ(stuck.CurrentState(), State::WakeDown) << "a target that cannot move does not stand for ever";
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

TEST_F(TargetTest, ATargetRemovedAliveTakesItsBarAlongAndATornDownWorldIsClean) {
  auto& bars = SceneObject::Create("Bars").AddComponent<RecordingBars>();
  auto& target = Spawn();
  target.SetHaveHealth(true);
  target.SetMaxHealth(100);
  auto& kept = Spawn({0, 0, 9});
  kept.SetHaveHealth(true);
  Step(2);
  ASSERT_EQ(bars.made.size(), 2u);
  // The ray meets the nearer target, at z = 5. The centre's 10 points leave it 90 of 100, so it is
  // removed alive and its bar cannot rely on a death to go away.
  ASSERT_TRUE(ShootAt(0, 1.1f));
  Destroy(&target.sceneObject());
  Step(1);
  EXPECT_FALSE(bars.made[0]) << "no bar floats over a target that is gone";
  EXPECT_TRUE(bars.made[1]);
  // The world goes with a live target and its bar still up (checked under the sanitizers).
}

}  // namespace
}  // namespace fs::testing
