/*
 * Checks a camera's mapping between world, viewport and screen points, its named render targets,
 * the choice of the main camera, and raycasts against a plane. Each camera test starts in a fresh
 * fixture with the screen at a fixed size, and the expected pixels are worked out by hand from
 * that size. Cameras are components on scene objects, so a test poses, tags, enables or destroys
 * the object and then reads the result from the camera. The plane test stands apart and needs no
 * world.
 */
#include <cmath>

#include "platform/core/TestWorld.h"
#include "platform/core/Plane.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialAsset.h"

namespace fs::testing {
namespace {

class CameraTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The expected pixels below are literals for this size: (400, 300) is the centre and (800,
    // 600) the top right corner.
    Screen::SetSize(800, 600);
  }
  // The default tag makes the camera a candidate for Camera::main(); pass another tag for one that
  // must not be.
  Camera& MakeCamera(Vector3 position, Vector3 euler, const char* tag = Camera::MAIN_CAMERA_TAG) {
    SceneObject& o = SceneObject::Create("Camera");
    o.SetTag(tag);
    o.transform().SetPositionAndRotation(position, Quaternion::Euler(euler));
    return o.AddComponent<Camera>();
  }
};

// For screen points x and y are pixels while z is a depth in world units, so one tolerance covers
// both.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, ANamedTargetIsMadeOnceSharedByNameAndSizesThePixelRect) {
  auto enabledWithTarget = [&](const char* name, Vector2 size) -> Camera& {
    SceneObject& o = SceneObject::Create("Preview");
    o.SetActive(false);  // as the loader does: fields first, then enable
    Camera& cam = o.AddComponent<Camera>();
    cam.targetTextureName = name;
    cam.targetSize = size;
    o.SetActive(true);
    return cam;
  };
  Camera& first = enabledWithTarget("rt/camera_test", {64, 32});
  ASSERT_TRUE(first.targetTexture);
  EXPECT_EQ(first.targetTexture->width(), 64);
  EXPECT_EQ(first.targetTexture->height(), 32);
  EXPECT_EQ(TextureLibrary::Find("rt/camera_test"), first.targetTexture);  // what a RawImage finds
  EXPECT_FLOAT_EQ(first.pixelWidth(), 64);  // the target's size, not the screen's
  EXPECT_FLOAT_EQ(first.aspect(), 2);
  EXPECT_EQ(first.renderView().target, first.targetTexture);
  // The name decides: the 8 by 8 request gets the existing 64 by 32 texture.
  Camera& second = enabledWithTarget("rt/camera_test", {8, 8});
  EXPECT_EQ(second.targetTexture, first.targetTexture);
  // A plain texture of that name cannot be drawn into: the camera gets its own target.
  TextureLibrary::Add("rt/camera_test_plain", std::make_shared<Texture2D>(4, 4));
  Camera& third = enabledWithTarget("rt/camera_test_plain", {16, 16});
  ASSERT_TRUE(third.targetTexture);
  // A width of 16 rather than 4 shows the plain texture was not taken.
  EXPECT_EQ(third.targetTexture->width(), 16);
}

TEST_F(CameraTest, PerspectiveMapsTheFrustumEdgesToTheScreenEdges) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  // MakeCamera sets no field of view, so this relies on the camera's default. Half the angle gives
  // 5 * tan(30°), about 2.887, and the 4:3 screen widens that to about 3.849.
  const float halfHeight = 5.0f * std::tan(30.0f * Mathf::Deg2Rad);  // 60° vertical at depth 5
  const float halfWidth = halfHeight * 800.0f / 600.0f;
  ExpectNear(cam.WorldToScreenPoint({0, 0, 5}), {400, 300, 5}, 1e-3f);
  ExpectNear(cam.WorldToScreenPoint({halfWidth, halfHeight, 5}), {800, 600, 5}, 1e-2f);  // +X right, +Y up
  ExpectNear(cam.WorldToScreenPoint({-halfWidth, -halfHeight, 5}), {0, 0, 5}, 1e-2f);
  ExpectNear(cam.WorldToViewportPoint({halfWidth, 0, 5}), {1, 0.5f, 5}, 1e-5f);
}

TEST_F(CameraTest, OrthographicIgnoresDepth) {
  Camera& cam = MakeCamera({0, 0, -3}, {0, 0, 0});
  cam.orthographic = true;
  cam.orthographicSize = 2;
  // The size is half the view's height, so 2 units fill 300 pixels, or 150 pixels a unit. Depth
  // counts from the camera: 4 - (-3) = 7.
  ExpectNear(cam.WorldToScreenPoint({2.0f * 800 / 600, 2, 4}), {800, 600, 7}, 1e-2f);
  // 150 pixels above the centre is 1 unit up, and depth 1 from z = -3 is z = -2.
  ExpectNear(cam.ScreenToWorldPoint({400, 450, 1}), {0, 1, -2}, 1e-5f);
  Ray ray = cam.ScreenPointToRay({0, 0, 0});
  ExpectNear(ray.direction, {0, 0, 1}, 1e-6f);
  // Orthographic rays are parallel, so the pixel shows in the origin, which lies on the near
  // plane.
  ExpectNear(ray.origin, {-2.0f * 800 / 600, -2, -3 + cam.nearClipPlane}, 1e-4f);
}

TEST_F(CameraTest, ScreenAndWorldRoundTripForAnyPose) {
  for (bool ortho : {false, true}) {
    Camera& cam = MakeCamera({1, 2, -10}, {15, 30, 5});
    cam.orthographic = ortho;
    // In pixels this rect spans x 200 to 600 and y 60 to 540, so the screen points below all fall
    // inside it.
    cam.rect = {0.25f, 0.1f, 0.5f, 0.8f};
    for (Vector3 world : {Vector3{0, 0, 0}, Vector3{3, -1, 4}, Vector3{-2, 5, 20}}) {
      Vector3 screen = cam.WorldToScreenPoint(world);
      ExpectNear(cam.ScreenToWorldPoint(screen), world, 1e-3f);
      ExpectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(world)), world, 1e-3f);
    }
    for (Vector3 screen : {Vector3{400, 300, 2}, Vector3{250, 80, 7}, Vector3{590, 500, 30}}) {
      ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(screen)), screen, 1e-2f);
    }
  }
}

TEST_F(CameraTest, RayThroughTheRectCentreIsTheForward) {
  Camera& cam = MakeCamera({1, 2, -10}, {20, -40, 0});
  cam.rect = {0.5f, 0, 0.5f, 1};  // right half: centre at (600, 300)
  EXPECT_FLOAT_EQ(cam.aspect(), 400.0f / 600.0f);
  Ray ray = cam.ScreenPointToRay({600, 300, 0});
  ExpectNear(ray.direction, cam.transform().forward(), 1e-5f);
  // Rays start on the near plane, not at the camera's position.
  ExpectNear(ray.origin, cam.transform().position() + cam.transform().forward() * cam.nearClipPlane, 1e-5f);
  // An off-centre ray passes through the world point under that pixel.
  Vector3 far = cam.ScreenToWorldPoint({450, 100, 12});
  Ray off = cam.ScreenPointToRay({450, 100, 0});
  Vector3 toFar = far - off.origin;
  ExpectNear(toFar.normalized(), off.direction, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& other = MakeCamera({}, {}, "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera({}, {});
  Camera& second = MakeCamera({}, {});
  // Both carry the main tag, so the earlier one wins until it is disabled.
  EXPECT_EQ(Camera::main(), &first);
  first.sceneObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &second);
  DestroyImmediate(&second);
  EXPECT_EQ(Camera::main(), nullptr);
  // Only enabled cameras are listed: the first is inactive and the second destroyed.
  EXPECT_EQ(Camera::allCameras().size(), 1u);
  EXPECT_EQ(Camera::allCameras()[0], &other);
  EXPECT_THROW(Screen::SetSize(0, 10), ArgumentException);
}

TEST(PlaneTest, RaycastHitsMissesAndReportsBehind) {
  Plane ground(Vector3::up(), Vector3{0, 1, 0});
  float enter = -1;
  EXPECT_TRUE(ground.Raycast(Ray({2, 6, 0}, {0, -2, 0}), enter));
  // The drop from y = 6 to the plane y = 1 is 5. The ray's direction is normalized, or the length
  // 2 given would yield 2.5.
  EXPECT_FLOAT_EQ(enter, 5.0f);
  EXPECT_EQ(Ray({2, 6, 0}, {0, -2, 0}).GetPoint(enter), (Vector3{2, 1, 0}));
  EXPECT_FALSE(ground.Raycast(Ray({0, 6, 0}, {1, 0, 0}), enter));  // parallel
  EXPECT_FLOAT_EQ(enter, 0.0f);
  EXPECT_FALSE(ground.Raycast(Ray({0, 6, 0}, {0, 1, 0}), enter));  // pointing away
  // A hit behind the origin returns false but still reports its signed distance, unlike the
  // parallel case, which sets 0.
  EXPECT_FLOAT_EQ(enter, -5.0f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({7, -2, 3}), -3.0f);
}

}  // namespace
}  // namespace fs::testing
