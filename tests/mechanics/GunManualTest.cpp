// The button operations on the rig gun: a scripted finger works each part through the camera, from
// behind the gun, in front of it and from its sides, and gives touch back when the part's sequence
// ends; a finger that gets nowhere lets go within three seconds.
#include "mechanics/RigFixture.h"

#include "mechanics/MagazineHolder.h"
#include "mechanics/SafetySwitch.h"
#include "platform/core/Time.h"

namespace fs::testing {
namespace {

using Mode = Gun::Mode;
using Selector = SafetySwitch::SafetyMode;

enum class Operation { Fire, Load, Switch, Reload };
struct ManualCase {
  Operation op;
  float yaw;
  bool mustFinish = true;  // seen from behind or in front, a trigger turns in a plane seen edge-on
};
void PrintTo(const ManualCase& c, std::ostream* os) {
  const char* names[] = {"fire", "load", "switch", "reload"};
  *os << names[static_cast<int>(c.op)] << " at yaw " << c.yaw;
}

class GunManualTest : public RigTest, public ::testing::WithParamInterface<ManualCase> {
 protected:
  // The camera 0.8 m from the gun, looking down at it by 30 degrees from `yaw`.
  void LookFrom(float yaw) {
    Transform& cam = Camera::main()->transform();
    Quaternion q = Quaternion::Euler(30, yaw, 0);
    cam.SetRotation(q);
    cam.SetPosition(Vector3{0, 0.3f, 0} - (q * Vector3::forward()) * 0.8f);
  }
  // Steps until the part has its touch source back and the gun is at rest; the seconds it took.
  float RunUntilDone(IInteractable& part, float limit = 6) {
    float t = 0;
    Step(1);
    for (; t < limit && (part.interactionProvider() != &source || gun->CurrentMode() != Mode::NONE); t += 1.0f / 60) Step(1);
    return t;
  }
  bool gaveUp() const { return Count("manual", "gave up") > 0; }
};

TEST_P(GunManualTest, FinishesOrGivesUpAndHandsTouchBack) {
  LookFrom(GetParam().yaw);
  MakeRig();
  Connect();
  SafetySwitch& selector = *gun->MSafetySwitchDetails().safetySwitch;
  switch (GetParam().op) {
    case Operation::Load: {
      gun->LoadManually();
      float t = RunUntilDone(*carrier);
      EXPECT_LT(t, 5.0f);
      if (!gaveUp()) {
        EXPECT_EQ(Count("chamber", "round"), 1);
      }
      break;
    }
    case Operation::Fire: {
      CycleBolt();
      selector.safetyMode = Selector::SINGLE;
      gun->FireManually(nullptr);
      float t = RunUntilDone(*trigger);
      EXPECT_LT(t, 5.0f);
      if (!gaveUp()) {
        EXPECT_EQ(gun->shots(), 1);
      }
      EXPECT_EQ(trigger->mousePointerProvider(), nullptr);  // the default pointer again
      break;
    }
    case Operation::Switch: {
      gun->SwitchFireModeManually();
      Step(60);
      EXPECT_EQ(selector.safetyMode, Selector::CONTINUES);
      EXPECT_EQ(selector.interactionProvider(), &source);
      break;
    }
    case Operation::Reload: {
      magazine().SetCurrentBullets(3);
      gun->ReloadManually();
      float t = RunUntilDone(*gun->magazineHolder());
      EXPECT_LT(t, 5.0f);
      if (!gaveUp()) {
        EXPECT_EQ(Count("reload", "finished"), 1);
        EXPECT_EQ(magazine().currentBullets(), 30);
      }
      break;
    }
  }
  if (GetParam().mustFinish) {
    EXPECT_FALSE(gaveUp());
  }
  EXPECT_EQ(gun->CurrentMode(), Mode::NONE);
}

INSTANTIATE_TEST_SUITE_P(Sides, GunManualTest,
                         ::testing::Values(ManualCase{Operation::Fire, 0, false}, ManualCase{Operation::Fire, 180, false},
                                           ManualCase{Operation::Fire, 90}, ManualCase{Operation::Fire, -90},
                                           ManualCase{Operation::Load, 0}, ManualCase{Operation::Load, 180},
                                           ManualCase{Operation::Switch, 0}, ManualCase{Operation::Switch, 180},
                                           ManualCase{Operation::Reload, 0}, ManualCase{Operation::Reload, 180}));

TEST_F(RigTest, AFingerThatGetsNowhereLetsGoWithinThreeSecondsAndTheGunComesBackToRest) {
  MakeRig();
  Connect();
  // A bolt that cannot move: the load would otherwise hold the bolt and the gun in LOADING for ever.
  gun->LoadManually();
  // Pin the handle where it is every frame: no progress.
  Vector3 home = carrier->touchableGO()->transform().localPosition();
  float t = 0;
  for (; t < 6 && Count("manual", "gave up") == 0; t += 1.0f / 60) {
    carrier->touchableGO()->transform().SetLocalPosition(home);
    Step(1);
  }
  EXPECT_GE(t, 2.9f);
  EXPECT_LE(t, 3.3f);
  for (int i = 0; i < 120 && gun->CurrentMode() != Gun::Mode::NONE; ++i) Step(1);
  EXPECT_EQ(gun->CurrentMode(), Gun::Mode::NONE);
  EXPECT_EQ(carrier->interactionProvider(), &source);
  EXPECT_FALSE(carrier->isInInteraction());
}

}  // namespace
}  // namespace fs::testing
