#include "activity/RotateController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TestWorld.h"

namespace fs::testing {
namespace {

class RotateControllerTest : public WorldTest {};

TEST_F(RotateControllerTest, SwingEndsExactlyAtTheOtherRotationAndIgnoresTapsWhileRunning) {
  SceneObject& part = SceneObject::Create("Cover");
  auto& swing = part.AddComponent<RotateController>();
  swing.targetTransform = &part.transform();
  swing.startRot = {0, 0, 0};
  swing.endRot = {0, 90, 0};
  Step();
  EXPECT_TRUE(swing.rotated());  // it starts at its start rotation: the first tap swings to the end one
  swing.Swing();
  Step(6);  // 0.1 s of 0.4
  EXPECT_TRUE(swing.isRotating());
  const float midway = part.transform().localEulerAngles().y;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 90);
  swing.Swing();  // ignored: the swing runs to its end first
  Step(30);
  EXPECT_FALSE(swing.isRotating());
  EXPECT_NEAR(part.transform().localEulerAngles().y, 90, 1e-3);
  swing.Swing();
  Step(30);
  EXPECT_NEAR(part.transform().localEulerAngles().y, 0, 1e-3);
  EXPECT_TRUE(swing.rotated());
}

}  // namespace
}  // namespace fs::testing
