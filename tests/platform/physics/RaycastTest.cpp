// Ray casts: layer masks as the game writes them, nearest and all hits, exact hit data per shape,
// triggers, and colliders that move, change or go away.
#include <gtest/gtest.h>

#include "platform/core/TestWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace fs::testing {
namespace {

constexpr int kBulletBlockerMask = 513;  // layers 0 and 9
constexpr int kIntractableMask = 512;    // layer 9

class Raycasts : public WorldTest {
 protected:
  // Sets up one box on its own object and returns the collider, through which tests reach the
  // transform and the object. With the default unit size the near face lies half a unit before the
  // centre: a box at z = 5 is hit at 4.5.
  BoxCollider& Box(const char* name, Vector3 at, int layer = 0, Vector3 size = Vector3::one()) {
    auto& o = SceneObject::Create(name);
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    auto& b = o.AddComponent<BoxCollider>();
    b.size = size;
    return b;
  }
  // Turns a miss into "none", so hits and misses can be compared in the same way.
  static std::string NameOf(const std::optional<RaycastHit>& h) { return h ? h->collider->name() : "none"; }
};

TEST_F(Raycasts, MasksIncludeAndExcludeLayers) {
  // Along +Z: layer 5 first, then the target (9), then a wall (0), then layer 31.
  Box("Other", {0, 0, 2}, 5);
  Box("Target", {0, 0, 4}, 9);
  Box("Wall", {0, 0, 6}, 0);
  Box("Far", {0, 0, 8}, 31);
  Ray ray({0, 0, 0}, Vector3::forward());
  // Each row pairs a mask with the first box it lets through. 513 is 512 + 1, layers 9 and 0, so
  // it skips Other on layer 5 and stops at Target. The inverted mask drops layers 5 and 9, which
  // leaves Wall as the nearest. Bit 31 is shifted as unsigned because it is the sign bit of an
  // int.
  struct Case {
    int mask;
    const char* nearest;
  } cases[] = {
      {kBulletBlockerMask, "Target"}, {kIntractableMask, "Target"}, {1, "Wall"},
      {1 << 5, "Other"},              {Physics::AllLayers, "Other"}, {0, "none"},
      {static_cast<int>(1u << 31), "Far"}, {~((1 << 5) | (1 << 9)), "Wall"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOf(Physics::Raycast(ray, Physics::Infinity, c.mask)), c.nearest) << c.mask;

  // All hits come back nearest first and filtered by the mask: Target at 3.5 and Wall at 5.5,
  // without Other or Far.
  auto all = Physics::RaycastAll(ray, Physics::Infinity, kBulletBlockerMask);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->name(), "Target");
  EXPECT_EQ(all[1].collider->name(), "Wall");
  EXPECT_LT(all[0].distance, all[1].distance);

  // The object's layer is read as it is now.
  SceneObject::Find("Target")->SetLayer(4);
  // Layer 4 is in neither mask, so the first ray goes on to Wall and the second finds nothing. No
  // step or sync is needed after SetLayer.
  EXPECT_EQ(NameOf(Physics::Raycast(ray, Physics::Infinity, kBulletBlockerMask)), "Wall");
  EXPECT_EQ(NameOf(Physics::Raycast(ray, Physics::Infinity, kIntractableMask)), "none");
}

TEST_F(Raycasts, DefaultMaskSkipsTheIgnoreRaycastLayer) {
  // The constant is a layer number here, not a mask. This box stands in front, so a hit on Seen
  // proves it was skipped.
  Box("Ignored", {0, 0, 2}, Physics::IgnoreRaycastLayer);
  Box("Seen", {0, 0, 4});
  EXPECT_EQ(NameOf(Physics::Raycast(Ray({0, 0, 0}, Vector3::forward()))), "Seen");
}

TEST_F(Raycasts, HitDataOfEachShapeIsExact) {
  Box("Box", {0, 0, 5});
  auto& so = SceneObject::Create("Sphere");
  so.transform().SetPosition({10, 0, 5});
  so.AddComponent<SphereCollider>().radius = 1;
  auto& co = SceneObject::Create("Capsule");
  co.transform().SetPosition({20, 0, 5});
  auto& cap = co.AddComponent<CapsuleCollider>();
  cap.radius = 0.5f;
  // The height includes both round ends, so the top is at y = 1.5 and the straight side runs
  // between y = -1 and 1. The ray down from y = 5 therefore travels 3.5, and the one at y = 0.7
  // meets the side at z = 5 - 0.5 = 4.5.
  cap.height = 3;

  struct Case {
    Ray ray;
    const char* name;
    Vector3 point, normal;
    float distance;
  } cases[] = {
      {Ray({0, 0, 0}, Vector3::forward()), "Box", {0, 0, 4.5f}, {0, 0, -1}, 4.5f},
      {Ray({0, 3, 5}, Vector3::down()), "Box", {0, 0.5f, 5}, {0, 1, 0}, 2.5f},
      {Ray({10, 0, 0}, Vector3::forward()), "Sphere", {10, 0, 4}, {0, 0, -1}, 4},
      {Ray({7, 0, 5}, Vector3::right()), "Sphere", {9, 0, 5}, {-1, 0, 0}, 2},
      {Ray({20, 5, 5}, Vector3::down()), "Capsule", {20, 1.5f, 5}, {0, 1, 0}, 3.5f},     // cap
      {Ray({20, 0.7f, 0}, Vector3::forward()), "Capsule", {20, 0.7f, 4.5f}, {0, 0, -1}, 4.5f},  // side
  };
  for (const Case& c : cases) {
    auto hit = Physics::Raycast(c.ray);
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->collider->name(), c.name);
    // The distance between expected and actual point checks all three components against one
    // tolerance.
    EXPECT_NEAR(Vector3::Distance(hit->point, c.point), 0, 1e-4f) << c.name;
    EXPECT_NEAR(Vector3::Distance(hit->normal, c.normal), 0, 1e-4f) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
  }
}

TEST_F(Raycasts, RotationScaleAndCentreMoveTheShape) {
  auto& b = Box("Tilted", {0, 0, 0});
  // The centre is in local space, so the scale of 2 also doubles this offset. The box spans y = 1
  // to 3: the ray at y = 2 meets it, the one at 0.5 passes below.
  b.center = {0, 1, 0};
  b.transform().SetLocalScale({2, 2, 2});  // 2 x 2 x 2, centred at y = 2
  b.transform().SetRotation(Quaternion::Euler(0, 45, 0));
  auto hit = Physics::Raycast(Ray({-5, 2, 0}, Vector3::right()));
  ASSERT_TRUE(hit);
  // A square of side 2 turned 45° about Y shows a corner at x = -sqrt(2).
  EXPECT_NEAR(hit->point.x, -std::sqrt(2.0f), 1e-4f);
  EXPECT_FALSE(Physics::Raycast(Ray({-5, 0.5f, 0}, Vector3::right())));  // below the shifted box
}

TEST_F(Raycasts, DistanceLimitOriginInsideAndBadRays) {
  Box("Box", {0, 0, 5});
  Ray ray({0, 0, 0}, Vector3::forward());
  // The near face is at z = 4.5, so these two limits fall just short of it and just past it.
  EXPECT_FALSE(Physics::Raycast(ray, 4.4f));
  EXPECT_TRUE(Physics::Raycast(ray, 4.6f));
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 5}, Vector3::forward())));  // starts inside
  // A ray without direction and a negative length count as misses; neither throws.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, Vector3::zero())));
  EXPECT_FALSE(Physics::Raycast(ray, -1));
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, Vector3::back())));  // behind
}

TEST_F(Raycasts, TriggersAreHitOnlyWhenAsked) {
  Box("Trigger", {0, 0, 2}).isTrigger = true;
  Box("Solid", {0, 0, 4});
  Ray ray({0, 0, 0}, Vector3::forward());
  EXPECT_EQ(NameOf(Physics::Raycast(ray)), "Solid");
  EXPECT_EQ(NameOf(Physics::Raycast(ray, Physics::Infinity, Physics::DefaultRaycastLayers,
                                    QueryTriggerInteraction::Collide)),
            "Trigger");
  // The global switch changes only the default. An explicit Collide or Ignore in the call wins
  // over it, whichever way it is set.
  Physics::SetQueriesHitTriggers(true);
  EXPECT_EQ(NameOf(Physics::Raycast(ray)), "Trigger");
  EXPECT_EQ(NameOf(Physics::Raycast(ray, Physics::Infinity, Physics::DefaultRaycastLayers,
                                    QueryTriggerInteraction::Ignore)),
            "Solid");
  // The all-hits query follows the global switch too, so it now counts the trigger and the solid
  // box.
  EXPECT_EQ(Physics::RaycastAll(ray).size(), 2u);
}

TEST_F(Raycasts, CompoundCollidersReportTheOneHit) {
  auto& o = SceneObject::Create("Gun");
  auto& stock = o.AddComponent<BoxCollider>();
  stock.center = {0, 0, 2};
  auto& barrel = o.AddComponent<SphereCollider>();
  barrel.center = {0, 0, 5};
  auto& rb = o.AddComponent<Rigidbody>();
  rb.isKinematic = true;
  auto all = Physics::RaycastAll(Ray({0, 0, 0}, Vector3::forward()));
  ASSERT_EQ(all.size(), 2u);
  // Compared by address, since both colliders sit on the one object and a name could not tell them
  // apart.
  EXPECT_EQ(all[0].collider.Get(), &stock);
  EXPECT_EQ(all[1].collider.Get(), &barrel);
  EXPECT_EQ(all[1].rigidbody(), &rb);
  EXPECT_EQ(all[0].transform(), &o.transform());
}

TEST_F(Raycasts, PartsMovingInsideABodyAreFollowed) {
  auto& gun = SceneObject::Create("Gun");
  // Kinematic, so gravity does not pull the gun away during the steps below.
  gun.AddComponent<Rigidbody>().isKinematic = true;
  auto& bolt = SceneObject::Create("Bolt", &gun.transform());
  bolt.transform().SetLocalPosition({0, 0, 5});
  bolt.AddComponent<BoxCollider>();
  Ray ray({0, 0, 0}, Vector3::forward());
  EXPECT_NEAR(Physics::Raycast(ray)->distance, 4.5f, 1e-4f);
  // Only the child moves while the body stays still, so the step must refresh the shape's place
  // within the body: 8 - 0.5 = 7.5.
  bolt.transform().SetLocalPosition({0, 0, 8});  // the bolt slides back
  Step();
  EXPECT_NEAR(Physics::Raycast(ray)->distance, 7.5f, 1e-4f);
  // Turning the parent carries the bolt from (0, 0, 8) to (8, 0, 0), so the forward ray misses and
  // the one to the right meets it at 7.5.
  gun.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // +Z turns to +X
  Step();
  EXPECT_FALSE(Physics::Raycast(ray));
  EXPECT_NEAR(Physics::Raycast(Ray({0, 0, 0}, Vector3::right()))->distance, 7.5f, 1e-4f);
}

TEST_F(Raycasts, CollidersThatMoveChangeOrGoAreSeenAfterASync) {
  auto& b = Box("Box", {0, 0, 5});
  Ray ray({0, 0, 0}, Vector3::forward());
  ASSERT_TRUE(Physics::Raycast(ray));

  b.transform().SetPosition({3, 0, 5});
  // A moved transform reaches the casts through this call or a new frame, unless auto sync is on.
  // At x = 3 the box spans 2.5 to 3.5, clear of the ray.
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast(ray));
  b.transform().SetPosition({0, 0, 8});
  Step();  // a new frame syncs by itself
  EXPECT_NEAR(Physics::Raycast(ray)->distance, 7.5f, 1e-4f);

  b.size = {1, 1, 5};  // now reaches from z = 5.5
  Step();
  EXPECT_NEAR(Physics::Raycast(ray)->distance, 5.5f, 1e-4f);

  // Unlike a move, switching the collider or its object off and on shows in the next cast without
  // a step.
  b.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(ray));
  b.SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(ray));
  b.sceneObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast(ray));
  // Made active again first, so that the final miss comes from the destruction and not from the
  // inactive object.
  b.sceneObject().SetActive(true);
  Destroy(&b.sceneObject());
  Step();
  EXPECT_FALSE(Physics::Raycast(ray));
}

TEST_F(Raycasts, AutoSyncSeesMovesWithinTheFrame) {
  auto& b = Box("Box", {0, 0, 5});
  Ray ray({0, 0, 0}, Vector3::forward());
  // Shows that the box is known at x = 0; the hit after the move can then come only from that old
  // place.
  ASSERT_TRUE(Physics::Raycast(ray));
  b.transform().SetPosition({3, 0, 5});
  EXPECT_TRUE(Physics::Raycast(ray));  // same frame, not synced yet
  // From here a cast picks up pending moves itself, so the same ray misses without a step or
  // SyncTransforms.
  Physics::SetAutoSyncTransforms(true);
  EXPECT_FALSE(Physics::Raycast(ray));
}

}  // namespace
}  // namespace fs::testing
