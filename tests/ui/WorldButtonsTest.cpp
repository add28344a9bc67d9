/*
 * Tests two components that link the 3D world to the screen: one keeps a label over a world
 * object, the other turns a collider into a clickable button. The fixture builds a main camera,
 * and the tests project world points through it to get expected positions and mouse coordinates.
 * Input is shared static state, so it is reset around each test.
 */
#include "UiTest.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "ui/WorldButtons.h"

namespace fs::testing {
namespace {

class WorldButtons : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Input::Reset();
    world.beforeFrameHooks.push_back(&Input::NewFrame);
    auto& camObject = SceneObject::Create("Main Camera");
    camObject.SetTag(Camera::MAIN_CAMERA_TAG);
    camera = &camObject.AddComponent<Camera>();
    camera->transform().SetPosition({0, 0, -5});
  }
  void TearDown() override {
    UiTest::TearDown();
    Input::Reset();
  }
  Vector2 ScreenOf(Vector3 world) {
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  Camera* camera = nullptr;
};

TEST_F(WorldButtons, FollowButtonSitsOverItsTargetOnTheScreen) {
  auto& target = SceneObject::Create("Magazine");
  target.transform().SetPosition({1, -0.5f, 0});
  auto& label = Box("label", {0, 0}, {80, 30});
  auto& follow = label.sceneObject().AddComponent<FollowButton>();
  follow.targetTransform = &target.transform();
  // With the anchor at the canvas corner, anchoredPosition can be compared directly with screen
  // coordinates.
  EXPECT_TRUE(label.anchorMin == Vector2::zero());
  Step();
  // The canvas matches the 1280 x 720 screen, so canvas units are pixels here.
  Vector2 expected = ScreenOf(target.transform().position());
  EXPECT_NEAR(label.anchoredPosition.x, expected.x, 1e-2f);
  EXPECT_NEAR(label.anchoredPosition.y, expected.y, 1e-2f);
  // Moving the target after the first frame shows that the label is repositioned, not just placed
  // once.
  target.transform().SetPosition({-1, 0, 0});
  Step();
  EXPECT_NEAR(label.anchoredPosition.x, ScreenOf({-1, 0, 0}).x, 1e-2f);
}

TEST_F(WorldButtons, ColliderButtonClicksOnlyForAPressAndReleaseOnIt) {
  auto& part = SceneObject::Create("Bolt");
  part.AddComponent<BoxCollider>();
  int clicks = 0;
  part.AddComponent<ColliderButton>().onClick.AddListener([&] { ++clicks; });
  Vector2 on = ScreenOf({0, 0, 0}), off = ScreenOf({2, 2, 0});
  // Each half gets its own Step, so press and release arrive in separate frames; the pointer moves
  // before the button changes.
  auto press = [&](Vector2 down, Vector2 up) {
    InputFeed::MouseMoved(down);
    InputFeed::MouseButton(0, true);
    Step();
    InputFeed::MouseMoved(up);
    InputFeed::MouseButton(0, false);
    Step();
  };
  press(on, on);
  EXPECT_EQ(clicks, 1);
  press(off, on);  // started elsewhere
  press(on, off);  // dragged away
  EXPECT_EQ(clicks, 1);

  // A widget over the collider takes the press.
  Box("panel", {0, 0}, {1280, 720}).sceneObject().AddComponent<Image>();
  // The same gesture counted earlier, so a total still at 1 means the panel blocked it.
  press(on, on);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace fs::testing
