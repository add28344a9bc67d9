// The further touchable parts: a sliding handle, a flipping handle, the bolt follower and the
// sliding stock.
#include "mechanics/RigFixture.h"

#include "mechanics/BoltHandleFollower.h"
#include "mechanics/Handle.h"
#include "mechanics/StockMove.h"
#include "platform/input/Input.h"

namespace fs::testing {
namespace {

class HandlesTest : public RigTest {
 protected:
  SceneObject& Part(const std::string& name, Vector3 at) {
    SceneObject& o = SceneObject::Create(name);
    o.transform().SetPosition(at);
    return o;
  }
};

TEST_F(HandlesTest, AMoveHandleSlidesBetweenItsPointsAndNoFurther) {
  SceneObject& cover = Part("Cover", {0, 0.3f, 0});
  Transform& lo = Part("Lo", {0, 0.3f, 0}).transform();
  Transform& hi = Part("Hi", {0, 0.3f, -0.05f}).transform();
  SceneObject& holder = Part("Holder", {0, 0, 0});
  holder.SetActive(false);
  auto& h = holder.AddComponent<MoveHandle>();
  h.handleGo = &cover.transform();
  h.touchableGO = &cover;
  h._minPoint = &lo;
  h._maxPoint = &hi;
  holder.SetActive(true);
  h.SetInteractionProvider(&source);
  h.SetEnableInteraction(true);
  int starts = 0, ends = 0;
  h.OnInteractionStart.Add([&](IInteractable*) { ++starts; });
  h.OnInteractionEnd.Add([&](IInteractable*) { ++ends; });

  source.Press(&cover);
  EXPECT_TRUE(h.isInInteraction());
  for (int i = 0; i < 10; ++i) source.MoveWorld(cover.transform(), {0, 0, -0.002f});
  EXPECT_NEAR(cover.transform().position().z, -0.02f, 0.001f);
  for (int i = 0; i < 40; ++i) source.MoveWorld(cover.transform(), {0, 0, -0.002f});
  EXPECT_NEAR(cover.transform().position().z, -0.05f, 1e-4f);  // held at the far point
  source.Release();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
}

TEST_F(HandlesTest, ARotateHandleFlipsOnATapAndIgnoresTapsWhileTurning) {
  SceneObject& lever = Part("Lever", {0, 0.3f, 0});
  lever.SetActive(false);  // configured before its first enable, which makes its detector, as data does
  auto& h = lever.AddComponent<RotateHandle>();
  h.handleGo = &lever.transform();
  h.touchableGO = &lever;
  h._minRot_maxRot = {Vector3{0, 0, 0}, Vector3{0, 0, 90}};
  lever.SetActive(true);
  h.SetInteractionProvider(&source);
  h.SetEnableInteraction(true);

  source.Tap(&lever);
  EXPECT_TRUE(h.turning());
  Step(10);
  source.Tap(&lever);  // mid-turn: keeps going to the turned attitude
  Step(60);
  EXPECT_TRUE(h.isRotated);
  EXPECT_LT(Quaternion::Angle(lever.transform().localRotation(), Quaternion::Euler(0, 0, 90)), 0.2f);
  source.Tap(&lever);
  Step(60);
  EXPECT_FALSE(h.isRotated);
  EXPECT_LT(Quaternion::Angle(lever.transform().localRotation(), Quaternion::identity()), 0.2f);
  EXPECT_THROW(h.InstallDetector(nullptr), InvalidOperationException);
}

TEST_F(HandlesTest, TheFollowerTracksTheBoltUntilItIsSwitchedOff) {
  MakeRig();
  Connect();
  SceneObject& spring = Part("Spring", {0, 0, 0});
  auto& follower = spring.AddComponent<BoltHandleFollower>();
  spring.SetActive(false);
  follower.targetTransform = &carrier->touchableGO()->transform();
  follower.boltCarrier = carrier;
  spring.SetActive(true);
  PressBolt();
  DragBoltTo(0.5f);
  EXPECT_EQ(spring.transform().position(), carrier->touchableGO()->transform().position());
  spring.SetActive(false);
  Vector3 left = spring.transform().position();
  DragBoltTo(0.9f);
  EXPECT_EQ(spring.transform().position(), left);
  ReleaseAndSettle();
}

class StockTest : public RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    world.beforeFrameHooks.push_back([] { Input::NewFrame(); });
    stockObject = &SceneObject::Create("Stock");
    stockObject->transform().SetPosition({0, 0.3f, -0.3f});
    auto& box = stockObject->AddComponent<BoxCollider>();
    box.size = {0.05f, 0.05f, 0.2f};
    stock = &stockObject->AddComponent<StockMove>();
    stock->min = 0.05f;   // the upper x bound, as models give it
    stock->max = -0.05f;  // the lower one
  }
  void TearDown() override {
    StockMove::SetMovementAllowed({});
    Input::Reset();
    RigTest::TearDown();
  }
  Vector2 Screen(Vector3 p) const {
    Vector3 s = Camera::main()->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  // Presses on the stock, drags the pointer by `pixels`, releases.
  void DragStock(Vector2 pixels) {
    Vector2 at = Screen(stockObject->transform().position());
    InputFeed::MouseMoved(at);
    InputFeed::MouseButton(0, true);
    Step(1);
    InputFeed::MouseMoved(at + pixels);
    Step(1);
    InputFeed::MouseButton(0, false);
    Step(1);
  }
  SceneObject* stockObject = nullptr;
  StockMove* stock = nullptr;
};

TEST_F(StockTest, FollowsThePointerClampedToItsBounds) {
  stockObject->transform().SetPosition({0.2f, 0.3f, -0.3f});  // outside the bounds
  DragStock({0, 40});
  EXPECT_NEAR(stockObject->transform().position().x, 0.05f, 1e-5f);  // the upper bound (`min`)
  EXPECT_EQ(stockObject->transform().position().z, -0.3f);          // only x moves
}

TEST_F(StockTest, AlongItsGunsBoreItSlidesWhereverTheGunIsTurned) {
  // A gun turned round (the rig's camera looks along -X, so the bore runs across the screen).
  SceneObject& gun = SceneObject::Create("Gun");
  gun.transform().SetPositionAndRotation({0, 0.3f, -0.3f}, Quaternion::Euler(0, 180, 0));
  stockObject->transform().SetParent(&gun.transform(), false);
  stockObject->transform().SetLocalPosition({0, 0, -0.2f});
  stock->alongParentZ = true;
  stock->min = -0.28f;  // fully extended
  stock->max = -0.2f;   // collapsed
  DragStock({300, 25});  // far out along the screen: held at its extended stop
  Vector3 local = stockObject->transform().localPosition();
  EXPECT_NEAR(local.z, -0.28f, 1e-4f);
  EXPECT_NEAR(local.x, 0, 1e-6f);  // nothing but the travel along the bore changes
  EXPECT_NEAR(local.y, 0, 1e-6f);
  DragStock({-300, -25});
  EXPECT_NEAR(stockObject->transform().localPosition().z, -0.2f, 1e-4f);
}

TEST_F(StockTest, DoesNothingWhenTheSceneSaysNo) {
  StockMove::SetMovementAllowed([] { return false; });
  stockObject->transform().SetPosition({0.2f, 0.3f, -0.3f});  // outside the bounds: a move would clamp it
  DragStock({30, 30});
  EXPECT_EQ(stockObject->transform().position().x, 0.2f);
}

}  // namespace
}  // namespace fs::testing
