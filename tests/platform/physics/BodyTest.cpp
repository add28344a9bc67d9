// Rigid bodies under the fixed-step loop: thrown bodies land and rest, kinematic ones follow
// their transform, and the physics world lives and dies with its World.
#include <gtest/gtest.h>

#include "platform/core/TestWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace fs::testing {
namespace {

constexpr float kStep = 0.02f;  // one fixed step per frame

class Bodies : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Time::SetFixedDeltaTime(kStep);
    auto& ground = SceneObject::Create("Ground");
    ground.AddComponent<BoxCollider>().size = {20, 1, 20};
    ground.transform().SetPosition({0, -0.5f, 0});  // top face at y = 0
  }
  void Run(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f), kStep); }

  // A case-sized box, as the bolt carrier throws them.
  Rigidbody& MakeCase(Vector3 at) {
    auto& o = SceneObject::Create("Case");
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>().size = {0.02f, 0.02f, 0.06f};
    auto& rb = o.AddComponent<Rigidbody>();
    rb.mass = 0.01f;
    return rb;
  }
};

TEST_F(Bodies, ThrownCaseFliesLandsAndComesToRest) {
  Rigidbody& rb = MakeCase({0, 1, 0});
  rb.SetVelocity({1.5f, 2, 0});
  rb.SetAngularVelocity({0, 10, 20});

  Run(0.2f);
  // Still in the air: close to the ballistic path.
  Vector3 p = rb.transform().position();
  EXPECT_NEAR(p.x, 1.5f * 0.2f, 0.01f);
  EXPECT_NEAR(p.y, 1 + 2 * 0.2f - 0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
  EXPECT_FALSE(rb.transform().rotation() == Quaternion::identity());  // it spins

  Run(6);
  p = rb.transform().position();
  EXPECT_GT(p.x, 1.0f);                 // it travelled before landing
  EXPECT_GT(p.y, 0.005f);               // on the floor, not through it
  EXPECT_LT(p.y, 0.04f);
  EXPECT_LT(rb.velocity().magnitude(), 0.05f);
  EXPECT_TRUE(rb.IsSleeping());
  Vector3 rest = p;
  Run(1);
  EXPECT_EQ(rb.transform().position(), rest);  // resting means staying put
}

TEST_F(Bodies, CollidersOnChildrenMakeOneBodyWithTheirRigidbody) {
  // A cartridge whose shapes sit on child objects: case and head.
  auto& cartridge = SceneObject::Create("Cartridge");
  cartridge.transform().SetPosition({0, 1, 0});
  auto& rb = cartridge.AddComponent<Rigidbody>();
  rb.mass = 0.01f;
  auto& caseBody = SceneObject::Create("Case", &cartridge.transform());
  auto& shell = caseBody.AddComponent<CapsuleCollider>();
  shell.radius = 0.006f;
  shell.height = 0.045f;
  shell.direction = 2;
  auto& head = SceneObject::Create("Head", &cartridge.transform());
  head.transform().SetLocalPosition({0, 0, 0.03f});
  head.AddComponent<SphereCollider>().radius = 0.004f;

  auto hit = Physics::Raycast(Ray({0, 2, 0.03f}, Vector3::down()));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->name(), "Head");
  EXPECT_EQ(hit->rigidbody(), &rb);

  rb.SetVelocity({1, 1, 0});
  Run(5);
  Vector3 p = cartridge.transform().position();
  EXPECT_GT(p.y, 0.002f);  // its children's shapes hold it on the floor
  EXPECT_LT(p.y, 0.02f);
  EXPECT_TRUE(rb.IsSleeping());

  // Without the body the children are static colliders of their own.
  rb.SetEnabled(false);
  Run(1);
  EXPECT_EQ(cartridge.transform().position(), p);
  hit = Physics::Raycast(Ray(head.transform().position() + Vector3(0, 1, 0), Vector3::down()));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->name(), "Head");
  EXPECT_EQ(hit->rigidbody(), nullptr);
}

TEST_F(Bodies, ACollidingChildJoinsTheBodyItIsMovedUnder) {
  Rigidbody& rb = MakeCase({0, 5, 0});
  auto& part = SceneObject::Create("Part");
  part.transform().SetPosition({0, 5, 0.02f});  // overlapping the case: as a static it would block it
  part.AddComponent<SphereCollider>().radius = 0.02f;
  part.transform().SetParent(&rb.transform());
  Run(0.5f);
  EXPECT_NEAR(rb.transform().position().y, 5 - 0.5f * 9.81f * 0.25f, 0.05f);  // free fall, part and all
  auto hit = Physics::Raycast(Ray(part.transform().position() + Vector3(0, 0, 1), Vector3::back()));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->name(), "Part");
  EXPECT_EQ(hit->rigidbody(), &rb);
}

TEST_F(Bodies, KinematicFollowsItsTransformUntilSwitchedToSimulated) {
  auto& carrier = SceneObject::Create("Carrier");
  carrier.transform().SetPosition({0, 2, 0});
  Rigidbody& rb = MakeCase({0, 2, 0});
  rb.isKinematic = true;
  rb.transform().SetParent(&carrier.transform());
  Run(1);
  EXPECT_EQ(rb.transform().position(), Vector3(0, 2, 0));  // gravity does not pull a kinematic body

  carrier.transform().SetPosition({1, 2, 0});  // the bolt moves it
  Run(0.1f);
  EXPECT_EQ(rb.transform().position(), Vector3(1, 2, 0));

  // Ejection: unparent, simulate, throw.
  rb.transform().SetParent(nullptr);
  rb.isKinematic = false;
  rb.SetVelocity({0, 0, 3});
  Step(1, kStep);
  EXPECT_NEAR(rb.transform().position().z, 3 * kStep, 1e-3f);
  EXPECT_LT(rb.transform().position().y, 2.0f);
}

TEST_F(Bodies, GravityDragAndForcesShapeTheFlight) {
  Rigidbody& floating = MakeCase({0, 5, 0});
  floating.useGravity = false;
  Rigidbody& dragged = MakeCase({2, 5, 0});
  dragged.useGravity = false;
  dragged.drag = 2;
  dragged.SetVelocity({1, 0, 0});
  Rigidbody& pushed = MakeCase({-2, 5, 0});
  pushed.useGravity = false;
  pushed.AddForce({0, 0, 0.5f}, ForceMode::Impulse);  // 0.5 N·s on 0.01 kg: 50 m/s

  Run(1);
  EXPECT_EQ(floating.transform().position(), Vector3(0, 5, 0));
  EXPECT_NEAR(dragged.velocity().x, std::exp(-2.0f), 0.02f);
  EXPECT_NEAR(pushed.velocity().z, 50, 0.01f);
  EXPECT_NEAR(pushed.transform().position().z, 50, 0.1f);
}

TEST_F(Bodies, ContinuousBodiesStopAtThinWalls) {
  auto& wall = SceneObject::Create("Wall");
  wall.transform().SetPosition({1, 1, 0});
  wall.AddComponent<BoxCollider>().size = {0.01f, 2, 2};
  Rigidbody& fast = MakeCase({0, 1, 0});
  fast.useGravity = false;
  fast.collisionDetectionMode = CollisionDetectionMode::Continuous;
  fast.SetVelocity({40, 0, 0});  // 0.8 m per step against a 1 cm wall
  Run(0.2f);
  EXPECT_LT(fast.transform().position().x, 1.0f);
}

TEST_F(Bodies, MovingASimulatedBodyByHandTeleportsIt) {
  Rigidbody& rb = MakeCase({0, 0.5f, 0});
  Run(2);
  rb.transform().SetPosition({3, 2, 0});
  Step(1, kStep);
  EXPECT_NEAR(rb.transform().position().x, 3, 1e-4f);
  EXPECT_GT(rb.transform().position().y, 1.9f);
}

TEST_F(Bodies, DestroyedBodyLeavesTheSimulation) {
  Rigidbody& rb = MakeCase({0, 1, 0});
  size_t before = PhysicsWorld::Current().bodyCount();
  DestroyImmediate(&rb.sceneObject());
  EXPECT_EQ(PhysicsWorld::Current().bodyCount(), before - 1);
  Run(0.5f);  // nothing left pointing at it
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST(PhysicsWorldLifetime, GoesWithItsWorld) {
  // Two Worlds in turn at one address: the second must not find the first one's physics.
  alignas(World) unsigned char storage[sizeof(World)];
  World* first = new (storage) World();
  SceneObject::Create("Box").AddComponent<BoxCollider>();
  ASSERT_NE(PhysicsWorld::Find(first), nullptr);
  first->StepFrames(3, 0.02f);
  first->~World();
  World* second = new (storage) World();
  EXPECT_EQ(PhysicsWorld::Find(second), nullptr);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, Vector3::down())).has_value());
  second->~World();
}

}  // namespace
}  // namespace fs::testing
