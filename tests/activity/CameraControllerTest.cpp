#include <cmath>

#include "activity/CameraController.h"
#include "activity/InputController.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/TestWorld.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace fs::testing {
namespace {

class CameraControllerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Time::SetFixedDeltaTime(0.04f);
    auto& cam = SceneObject::Create("Main Camera");
    cam.SetTag(Camera::MAIN_CAMERA_TAG);
    camera = &cam.AddComponent<Camera>();
    camera->fieldOfView = 60;
    controller = &cam.AddComponent<CameraController>();
    controller->SetRadius(5);
    Step();  // Start puts the camera at its base position, behind the centre
  }
  void TearDown() override {
    WorldTest::TearDown();
    Time::SetFixedDeltaTime(0.02f);
  }
  Vector3 Offset() const { return camera->transform().position() - controller->Center(); }
  float Yaw() const { return std::atan2(Offset().x, -Offset().z) * Mathf::Rad2Deg; }
  float Elevation() const { return 90 - Vector3::Angle(Offset(), Vector3::up()); }
  void Drag(Vector2 delta) {
    InputController::_OnDragStart.Invoke(nullptr);
    InputController::_OnDrag.Invoke(delta);
  }
  void Release() { InputController::_OnDragEnd.Invoke({0, 0}); }
  bool PoseIsFinite() const {
    const Vector3 p = camera->transform().position();
    const Quaternion q = camera->transform().rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
      if (!std::isfinite(v)) return false;
    return true;
  }

  Camera* camera = nullptr;
  CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, DragSteepnessChoosesOrbitTiltOrBoth) {
  struct Case {
    float dx, dy;
    bool yaws, tilts;
  } cases[] = {{10, 15, true, false}, {10, 30, true, true}, {10, 41, false, true}};
  for (const Case& c : cases) {
    controller->SetCamera(controller->BasePosition(), 0);
    Drag({c.dx, -c.dy});  // finger down the screen lifts the camera
    EXPECT_EQ(std::fabs(Yaw()) > 1e-3f, c.yaws) << c.dx << "," << c.dy;
    EXPECT_EQ(std::fabs(Elevation()) > 1e-3f, c.tilts) << c.dx << "," << c.dy;
    EXPECT_NEAR(Offset().magnitude(), 5, 1e-4f);
    Release();
  }
}

TEST_F(CameraControllerTest, YOnlyIgnoresHorizontalDragsAndKeepsInertia) {
  controller->MDirection = CameraController::Direction::YOnly;
  Step();  // a drag ends before the time of the next one is taken
  Drag({30, 0});
  EXPECT_NEAR(Yaw(), 0, 1e-4f);
  EXPECT_EQ(controller->horizontalRotSpeed(), 0);
  Release();
}

TEST_F(CameraControllerTest, InertiaDecaysByItsFactorEachStep) {
  controller->deAcceleration = 100;
  controller->_maxHorizontalVelocity = 400;
  Step(30);
  Drag({2000, 0});  // far faster than the limit
  Release();
  EXPECT_FLOAT_EQ(controller->horizontalRotSpeed(), 400);
  // Step by whole physics steps: each one scales the speed by 1 - 100 * 0.04 / 400.
  Step(1, 0.04f);
  EXPECT_NEAR(controller->horizontalRotSpeed(), 400 * 0.99f, 1e-2f);
  Step(1, 0.04f);
  EXPECT_NEAR(controller->horizontalRotSpeed(), 400 * 0.99f * 0.99f, 1e-2f);
  float before = Yaw();
  Step(1, 0.04f);
  EXPECT_GT(std::fabs(Yaw() - before), 10);  // still orbiting on its own

  InputController::_OnZoomStart.Invoke();  // a pinch stops only a positive speed
  EXPECT_EQ(controller->horizontalRotSpeed(), 0);
}

TEST_F(CameraControllerTest, PitchStopsAtTheElevationBounds) {
  controller->_yRotationBound = {-20, 45};
  for (int i = 0; i < 30; ++i) controller->MoveCameraDelta(0, 10);
  EXPECT_NEAR(Elevation(), 45, 1e-2f);
  for (int i = 0; i < 30; ++i) controller->MoveCameraDelta(0, -10);
  EXPECT_NEAR(Elevation(), -20, 1e-2f);
}

// Straight above or below the centre, offset and up give no pitch axis: the camera must stay a
// number and still tilt away from the pole.
TEST_F(CameraControllerTest, OrbitAtThePoleStaysFiniteAndTiltsAway) {
  controller->_yRotationBound = {-90, 90};
  for (float height : {5.0f, -5.0f}) {
    controller->SetCamera(controller->Center() + Vector3{0, height, 0}, 0);
    const float towards = height > 0 ? 10.0f : -10.0f;  // past the pole: held there
    for (Vector2 turn : {Vector2{25, 0}, Vector2{10, towards}}) {
      controller->MoveCameraDelta(turn.x, turn.y);
      ASSERT_TRUE(PoseIsFinite()) << "height " << height << ", turn " << turn.x << " " << turn.y;
    }
    EXPECT_NEAR(std::fabs(Elevation()), 90, 1e-2f);
    controller->MoveCameraDelta(0, -towards * 3);
    ASSERT_TRUE(PoseIsFinite());
    EXPECT_NEAR(Elevation(), height > 0 ? 60 : -60, 1e-2f) << "height " << height;
    EXPECT_NEAR(Offset().magnitude(), 5, 1e-3f);
  }
  // With the centre as the camera's position there is no offset at all.
  controller->SetCamera(controller->Center(), 0);
  controller->MoveCameraDelta(10, 10);
  EXPECT_TRUE(PoseIsFinite());
}

// Glides along the line of sight (closer, farther, through to the far side) have no sweep plane.
TEST_F(CameraControllerTest, GlideAlongTheLineOfSightStaysFinite) {
  for (Vector3 to : {Vector3{0, 0, -2}, Vector3{0, 0, -8}, Vector3{0, 0, 5}}) {
    controller->SetCamera({0, 0, -5}, 0);
    bool done = false;
    controller->MoveCameraTo(to, [&] { done = true; });
    for (int i = 0; i < 300 && !done; ++i) {
      Step(1, 0.04f);
      ASSERT_TRUE(PoseIsFinite()) << "towards " << to.z;
    }
    EXPECT_TRUE(done);
    EXPECT_TRUE(camera->transform().position() == to);
  }
}

// A glide to the far side goes round the centre at its distance instead of jumping there at the end.
TEST_F(CameraControllerTest, GlideToTheFarSideSweepsRoundTheCentre) {
  for (Vector3 from : {Vector3{0, 0, -5}, Vector3{0, 5, 0}}) {
    controller->SetCamera(from, 0);
    bool done = false;
    controller->MoveCameraTo(-from, [&] { done = true; });
    float farthestOffLine = 0;
    for (int i = 0; i < 300 && !done; ++i) {
      Step(1, 0.04f);
      ASSERT_TRUE(PoseIsFinite());
      const Vector3 at = camera->transform().position();
      EXPECT_NEAR(at.magnitude(), 5, 1e-3f);
      farthestOffLine = std::max(farthestOffLine, Vector3::Cross(at, from.normalized()).magnitude());
    }
    EXPECT_TRUE(done);
    EXPECT_GT(farthestOffLine, 4) << "from " << from.y;
    EXPECT_TRUE(camera->transform().position() == -from);
  }
}

TEST_F(CameraControllerTest, PinchNarrowsTheViewWithinItsLimits) {
  controller->minAndMaxFieldView = {20, 70};
  InputController::_OnZoom.Invoke(0.1f);
  EXPECT_NEAR(camera->fieldOfView, 54, 1e-4f);
  InputController::_OnZoom.Invoke(5);
  EXPECT_EQ(camera->fieldOfView, 20);
}

TEST_F(CameraControllerTest, AutomaticMovesEndExactlyAndCompleteOnce) {
  int near = 0;
  controller->MoveCameraTo(camera->transform().position() + Vector3{0.02f, 0, 0}, [&] { ++near; });
  EXPECT_EQ(near, 1);  // close enough: a jump, the view untouched
  EXPECT_EQ(camera->fieldOfView, 60);
  EXPECT_EQ(controller->CurrentMode(), CameraController::Mode::Manual);

  int first = 0, second = 0;
  const Vector3 side{4, 1, 0}, front{0, 2, 6};
  controller->MoveCameraTo(side, [&] { ++first; });
  EXPECT_EQ(controller->CurrentMode(), CameraController::Mode::Auto);
  Step(3, 0.04f);
  controller->MoveCameraTo(front, [&] { ++second; });  // the running move is finished first
  EXPECT_EQ(first, 1);
  for (int i = 0; i < 200 && second == 0; ++i) Step(1, 0.04f);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(camera->transform().position() == front);
  EXPECT_EQ(camera->fieldOfView, 50);
  EXPECT_NEAR(controller->Radius(), front.magnitude(), 1e-4f);
  EXPECT_EQ(controller->CurrentMode(), CameraController::Mode::Manual);
  Step(20, 0.04f);
  EXPECT_EQ(first + second, 2);
}

TEST_F(CameraControllerTest, BasePositionFollowsTheCentreUntilSet) {
  EXPECT_TRUE(controller->BasePosition() == (Vector3{0, 0, -5}));
  controller->SetBasePosition({1, 2, 3});
  controller->SetCenter(controller->Center());  // the same centre keeps it
  EXPECT_TRUE(controller->BasePosition() == (Vector3{1, 2, 3}));
  controller->SetCenter({0, 1, 0});
  EXPECT_TRUE(controller->BasePosition() == (Vector3{0, 1, -5}));
}

TEST_F(CameraControllerTest, NoHandlerOutlivesTheControllerMidDrag) {
  const size_t drags = InputController::_OnDrag.HandlerCount();
  const size_t starts = InputController::_OnDragStart.HandlerCount();
  Drag({5, 0});
  EXPECT_EQ(InputController::_OnDrag.HandlerCount(), drags + 1);
  Destroy(&controller->sceneObject());
  Step();
  EXPECT_EQ(InputController::_OnDrag.HandlerCount(), drags);
  EXPECT_EQ(InputController::_OnDragStart.HandlerCount(), starts - 1);
  InputController::_OnDrag.Invoke({5, 0});  // nothing left to call
}

}  // namespace
}  // namespace fs::testing
