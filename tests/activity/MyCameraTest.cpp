/*
 * Checks how the camera component starts, restores a saved pose and plays clips. Each test gets a
 * main camera carrying the orbit controller, the component under test and an animation. Init moves
 * to the base position only if no pose was restored before it, and clips need animation mode,
 * which switches the orbit off until the mode ends.
 */
#include <string>

#include "activity/CameraController.h"
#include "activity/MyCamera.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/TestWorld.h"
#include "platform/render/Camera.h"

namespace fs::testing {
namespace {

class MyCameraTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Camera::main() finds the camera by this tag.
    cam.SetTag(Camera::MAIN_CAMERA_TAG);
    cam.AddComponent<Camera>();
    controller = &cam.AddComponent<CameraController>();
    myCamera = &cam.AddComponent<MyCamera>();
    myCamera->mAnimation = &cam.AddComponent<Animation>();
    Step();
  }
  SceneObject& cam = SceneObject::Create("Main Camera");
  CameraController* controller = nullptr;
  MyCamera* myCamera = nullptr;
};

TEST_F(MyCameraTest, ARestoredPoseSurvivesInit) {
  MyCamera::StateSave save;
  save.position = {3, 1, -2};
  save.rotation = Quaternion::Euler(10, 20, 0);
  save.fieldOfView = 35;
  // Restored before Init, which must then leave the pose alone.
  myCamera->SetCurrentStateSave(save);
  myCamera->Init();
  EXPECT_TRUE(cam.transform().position() == save.position);
  EXPECT_EQ(Camera::main()->fieldOfView, 35);
  auto again = myCamera->GetCurrentStateSave();
  EXPECT_EQ(again->objectId(), 10);
  EXPECT_TRUE(std::static_pointer_cast<MyCamera::StateSave>(again)->position == save.position);

  // It has the same object id as a real camera save, so only its type can give it away.
  struct OtherSave : IStateSave {
    int objectId() const override { return 10; }
  };
  EXPECT_THROW(myCamera->SetCurrentStateSave(OtherSave{}), InvalidCastException);
}

TEST_F(MyCameraTest, InitWithoutASaveGoesToTheBasePosition) {
  cam.transform().SetPosition({9, 9, 9});
  myCamera->Init();
  EXPECT_TRUE(cam.transform().position() == controller->BasePosition());
  myCamera->Init();  // once only
}

TEST_F(MyCameraTest, ClipsPlayOnlyInAnimationModeWithTheOrbitOff) {
  AnimationClip clip;
  clip.SetName("Intro");
  clip.length = 0.5f;
  int done = 0;
  try {
    myCamera->PlayAnimation(clip, [&] { ++done; });
    FAIL() << "played outside animation mode";
  } catch (const InvalidOperationException& e) {
    EXPECT_EQ(std::string(e.what()), "You have to Called StartAnimationMode before Play animation");
  }
  myCamera->StartAnimationMode();
  EXPECT_FALSE(controller->Active());
  myCamera->PlayAnimation(clip, [&] { ++done; });
  // Ten frames are about 0.17 s, short of the 0.5 s clip; forty are about 0.67 s, past its end.
  Step(10);
  EXPECT_EQ(done, 0);
  Step(30);
  EXPECT_EQ(done, 1);
  // The clip is taken off the animation again once it has played.
  EXPECT_EQ(myCamera->mAnimation->GetClipCount(), 0);
  myCamera->EndAnimationMode();
  EXPECT_TRUE(controller->Active());
  EXPECT_EQ(myCamera->mode(), MyCamera::Mode::NORMAL);
}

}  // namespace
}  // namespace fs::testing
