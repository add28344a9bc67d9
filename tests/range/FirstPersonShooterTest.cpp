// The range's first-person shooter: the centre-screen ray, the fire rate, time standing still, and
// the look bounds.
#include <gtest/gtest.h>

#include "TargetFixture.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "range/game/FirstPersonShooter.h"

namespace fs::testing {
namespace {

class FirstPersonShooterTest : public TargetTest {
 protected:
  // The player at the firing line, eyes at `eyeHeight`, looking down +Z.
  GamePlay::FirstPersonShooter& Player(float eyeHeight) {
    auto& body = SceneObject::Create("Player");
    auto& pivot = SceneObject::Create("Pivot", &body.transform());
    pivot.transform().SetLocalPosition({0, eyeHeight, 0});
    auto& cam = SceneObject::Create("Camera", &pivot.transform());
    // Camera::main() finds the camera by this tag, and the look test reads its ray from there.
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    auto& shooter = body.AddComponent<GamePlay::FirstPersonShooter>();
    shooter._pivotTransform = &pivot.transform();
    shooter._fireRate = 0.2f;
    Step();
    return shooter;
  }
  void TearDown() override {
    // The time scale is global, so it is restored here even when a test stops early with time
    // still frozen.
    Time::SetTimeScale(1);
    TargetTest::TearDown();
  }
};

TEST_F(FirstPersonShooterTest, TheCentreRayKillsThroughTheZoneInTheMiddleOfTheScreen) {
  struct Case {
    float eyeHeight;
    GamePlay::PartType zone;
  };
  // The view is level, so the ray meets the target at eye height: 1.6 is in the head, 1.1 in the
  // centre zone.
  for (const Case& c : {Case{1.6f, GamePlay::PartType::Head}, Case{1.1f, GamePlay::PartType::Center}}) {
    auto& target = Spawn({0, 0, 5});
    Step(3);
    std::optional<GamePlay::PartType> killedBy;
    target.Died.Add([&](GamePlay::Target*, GamePlay::Part* part) { killedBy = part->PartType(); });
    auto& shooter = Player(c.eyeHeight);
    EXPECT_TRUE(shooter.Fire());
    ASSERT_TRUE(killedBy.has_value()) << c.eyeHeight;
    EXPECT_EQ(*killedBy, c.zone);
    Destroy(&target.sceneObject());
    // The old player takes its camera with it, leaving a single main camera for the next case.
    Destroy(&shooter.sceneObject());
    Step();
  }
}

TEST_F(FirstPersonShooterTest, PressesCloserThanTheFireRateFireOnce) {
  auto& shooter = Player(1.6f);
  EXPECT_TRUE(shooter.Fire());
  Step(6);  // 0.1 s
  EXPECT_FALSE(shooter.Fire());
  Step(9);  // 0.25 s after the first
  // A refused press does not restart the wait: this one comes only 0.15 s after the refusal, but
  // 0.25 s after the shot.
  EXPECT_TRUE(shooter.Fire());
  EXPECT_EQ(shooter.ShotsFired(), 2);
}

TEST_F(FirstPersonShooterTest, NoShotWhileTimeStandsStillOrWhenDisabled) {
  auto& shooter = Player(1.6f);
  Time::SetTimeScale(0);
  Step();
  EXPECT_FALSE(shooter.Fire());
  Time::SetTimeScale(1);
  Step();
  shooter.SetEnabled(false);
  EXPECT_FALSE(shooter.Fire());
  EXPECT_EQ(shooter.ShotsFired(), 0);
}

TEST_F(FirstPersonShooterTest, LookingStopsAtItsBounds) {
  auto& shooter = Player(1.6f);
  shooter._yawBound = {-35, 35};
  shooter._pitchBound = {-20, 25};
  shooter._sensitivity = 0.1f;
  shooter.Look(100, 0);
  // 100 units at a sensitivity of 0.1 are 10 degrees.
  EXPECT_FLOAT_EQ(shooter.Yaw(), 10);
  shooter.Look(10000, 10000);
  EXPECT_FLOAT_EQ(shooter.Yaw(), 35);
  // A positive drag lowers the pitch, and negative pitch looks up.
  EXPECT_FLOAT_EQ(shooter.Pitch(), -20) << "dragging up looks up";
  shooter.Look(-100000, -100000);
  EXPECT_FLOAT_EQ(shooter.Yaw(), -35);
  EXPECT_FLOAT_EQ(shooter.Pitch(), 25);
  // The view turned with it: the ray through the middle of the screen points left and down.
  Ray ray = Camera::main()->ViewportPointToRay({0.5f, 0.5f, 0});
  // At yaw -35 and pitch 25 the direction is about -0.52 in x and -0.42 in y, so both limits leave
  // some room.
  EXPECT_LT(ray.direction.x, -0.4f);
  EXPECT_LT(ray.direction.y, -0.3f);
}

}  // namespace
}  // namespace fs::testing
