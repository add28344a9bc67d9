/*
 * Checks components that place one object by the position of another, in a test world without a
 * loaded scene. The tests wire targets through public fields, then trigger placement by activating
 * the object, stepping the world or calling the placing method directly, and read the resulting
 * position back. Where activation itself is under test, the object stays inactive until its fields
 * are filled. The silencer flag and the screen size are static state, so the tests that depend on
 * them set them first.
 */
#include "activity/Followers.h"
#include "activity/gun/PositionerDependObject.h"
#include "mechanics/gun/Gun.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TestWorld.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Screen.h"
#include "ui/EventEmitter.h"

namespace fs::testing {
namespace {

class FollowersTest : public WorldTest {};

TEST_F(FollowersTest, DependentObjectSitsOnTheActiveVariantsMountAndTakesItsSilencerFlag) {
  // The mount is a separate root object, not a child of the variant, so switching a variant off
  // leaves its mount active and in place.
  auto variant = [](const char* name, Vector3 mount, bool active) -> std::pair<EventEmitter*, Transform*> {
    SceneObject& v = SceneObject::Create(name);
    auto& emitter = v.AddComponent<EventEmitter>();
    SceneObject& m = SceneObject::Create(std::string(name) + "Mount");
    m.transform().SetPosition(mount);
    v.SetActive(active);
    return {&emitter, &m.transform()};
  };
  auto [shortBarrel, shortMount] = variant("Short", {0, 0, 0.3f}, false);
  auto [suppressed, suppressedMount] = variant("Suppressed", {0, 0, 0.5f}, true);
  SceneObject& device = SceneObject::Create("Device");
  device.SetActive(false);
  auto& positioner = device.AddComponent<PositionerDependObject>();
  positioner.eventEmitterGoAndTargets = {{shortBarrel, shortMount, false}, {suppressed, suppressedMount, true}};
  // Starts the static flag at false, so the true read below can only come from activating the
  // device.
  Gun::SetIsSilencer(false);
  device.SetActive(true);  // the active variant decides at once
  EXPECT_NEAR(device.transform().position().z, 0.5f, 1e-6);
  EXPECT_TRUE(Gun::IsSilencer());
  // The old variant goes off before the new one comes on, so two variants are not active at once
  // and the expected mount is unambiguous.
  suppressed->sceneObject().SetActive(false);
  shortBarrel->sceneObject().SetActive(true);  // a variant change moves it and clears the flag
  EXPECT_NEAR(device.transform().position().z, 0.3f, 1e-6);
  EXPECT_FALSE(Gun::IsSilencer());
  device.SetActive(false);
  // A device still listening would jump to 0.5 and set the flag again, so the two unchanged values
  // show that deactivation ended the subscription.
  suppressed->sceneObject().SetActive(true);  // no longer listening
  EXPECT_NEAR(device.transform().position().z, 0.3f, 1e-6);
  EXPECT_FALSE(Gun::IsSilencer());
}

TEST_F(FollowersTest, FollowerKeepsItsOffsetAndACanvasFollowerOutsideACanvasIsAnError) {
  SceneObject& target = SceneObject::Create("Figure");
  target.transform().SetPosition({1, 2, 3});
  SceneObject& tag = SceneObject::Create("Tag");
  tag.SetActive(false);
  auto& follower = tag.AddComponent<Follower>();
  follower._target = &target.transform();
  follower._offset = {0, 0.5f, 0};
  tag.SetActive(true);
  EXPECT_NEAR(tag.transform().position().y, 2.5f, 1e-6);
  // Activation alone gave 2 + 0.5 = 2.5. This move needs a frame to be followed: 4 + 0.5 = 4.5.
  target.transform().SetPosition({1, 4, 3});
  Step();
  EXPECT_NEAR(tag.transform().position().y, 4.5f, 1e-6);
  // The tag has no canvas above it. Place is called directly, so the exception surfaces inside
  // this assertion.
  follower._type = Follower::Type::WorldToCanvas;
  EXPECT_THROW(follower.Place(), InvalidOperationException);
}

TEST_F(FollowersTest, CanvasFollowerSitsOverItsTargetAndStaysInsideItsInsets) {
  // The expected positions follow from this size: the middle is 1280 / 2 = 640 and 720 / 2 = 360.
  Screen::SetSize(1280, 720);
  SceneObject& cam = SceneObject::Create("Camera");
  cam.SetTag(Camera::MAIN_CAMERA_TAG);
  cam.AddComponent<Camera>();
  SceneObject& canvas = SceneObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& button = SceneObject::Create("Button", &canvas.transform());
  RectTransform& rect = RectTransform::Ensure(button);
  SceneObject& target = SceneObject::Create("Part");
  auto& follower = button.AddComponent<Follower>();
  follower._type = Follower::Type::WorldToCanvas;
  follower._target = &target.transform();
  struct Case {
    Vector3 at;
    Vector4 inside;
    Vector2 expected;
  };
  // Positions count from the bottom left corner. Empty insets still hold the button to the screen,
  // so a target far below gives y = 0. With the insets, the bottom limit is 150 and the top limit
  // is 720 - 40 = 680.
  for (const Case& c : {Case{{0, 0, 5}, {}, {640, 360}},                        // straight ahead: the middle
                        Case{{0, -50, 5}, {}, {640, 0}},                        // far below: the bottom edge
                        Case{{0, -50, 5}, {70, 150, 70, 40}, {640, 150}},       // held above the bottom inset
                        Case{{-50, 50, 5}, {70, 150, 70, 40}, {70, 680}}}) {    // top left corner, inset
    target.transform().SetPosition(c.at);
    follower._keepInside = c.inside;
    follower.Place();
    EXPECT_NEAR(rect.anchoredPosition.x, c.expected.x, 0.5f);
    EXPECT_NEAR(rect.anchoredPosition.y, c.expected.y, 0.5f);
  }
}

TEST_F(FollowersTest, TileFollowerSitsInFrontOfItsTile) {
  SceneObject& tile = SceneObject::Create("Tile");
  tile.transform().SetPosition({2, 1, 0});
  SceneObject& marker = SceneObject::Create("Marker");
  auto& follower = marker.AddComponent<TileUIFollower>();
  follower.SetTarget(&tile.transform());
  // No step runs in this test, so the calls themselves must place the marker, and they do so even
  // when it is being switched off.
  follower.SetActive(false);
  EXPECT_FALSE(follower.Active());
  EXPECT_EQ(marker.transform().position(), (Vector3{2, 1, -TileUIFollower::Z_OFFSET}));
  // Moving the tile alone is not expected to move the marker; the next SetActive call picks up the
  // new place.
  tile.transform().SetPosition({3, 1, 0});
  follower.SetActive(true);
  EXPECT_TRUE(follower.Active());
  EXPECT_EQ(marker.transform().position(), (Vector3{3, 1, -TileUIFollower::Z_OFFSET}));
}

}  // namespace
}  // namespace fs::testing
