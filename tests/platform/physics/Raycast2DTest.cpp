// Flat ray casts against 2D boxes and circles.
#include <gtest/gtest.h>

#include "platform/core/TestWorld.h"
#include "platform/physics/Physics2D.h"

namespace fs::testing {
namespace {

class Raycasts2D : public WorldTest {};

TEST_F(Raycasts2D, NearestHitWithMaskPointAndNormal) {
  auto& t = SceneObject::Create("Target");
  t.SetLayer(9);
  t.transform().SetPosition({5, 0, 3});  // depth does not matter
  t.AddComponent<BoxCollider2D>().size = {1, 2};
  auto& c = SceneObject::Create("Coin");
  c.transform().SetPosition({8, 0, 0});
  c.AddComponent<CircleCollider2D>().radius = 1;

  // Mask 1 << 9 admits layer 9 alone. The box is 1 wide around x = 5, so its near face is at 4.5,
  // and y = 0.5 lies within its half height of 1.
  auto hit = Physics2D::Raycast({0, 0.5f}, {1, 0}, Physics::Infinity, 1 << 9);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->name(), "Target");
  EXPECT_EQ(hit->point, Vector2(4.5f, 0.5f));
  EXPECT_EQ(hit->normal, Vector2(-1, 0));
  EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);

  // Mask 1 is layer 0, where the coin was left, so the ray passes through the nearer target and
  // meets the circle at 8 - 1 = 7.
  hit = Physics2D::Raycast({0, 0}, {1, 0}, Physics::Infinity, 1);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->name(), "Coin");
  EXPECT_NEAR(hit->distance, 7, 1e-5f);

  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 2u);
  // The third argument is the maximum distance: 4 stops short of the face at 4.5.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 4));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
  // Both shapes reach up only to y = 1, so a ray at y = 3 clears them.
  EXPECT_FALSE(Physics2D::Raycast({0, 3}, {1, 0}));
}

TEST_F(Raycasts2D, RotatedScaledBoxAndRaysFromInside) {
  auto& o = SceneObject::Create("Diamond");
  o.transform().SetRotation(Quaternion::Euler(0, 0, 45));
  o.transform().SetLocalScale({2, 2, 1});
  o.AddComponent<BoxCollider2D>();  // 2 x 2 turned 45°: a corner at x = -sqrt(2)
  auto hit = Physics2D::Raycast({-5, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, -std::sqrt(2.0f), 1e-4f);
  hit = Physics2D::Raycast({-5, 0.5f}, {1, 0});  // on a 45° face
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->normal.x, -std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(hit->normal.y, std::sqrt(0.5f), 1e-4f);

  hit = Physics2D::Raycast({0, 0}, {0, 1});  // from inside: hit where it starts
  // The normal has no face to come from here, so it is the ray's direction reversed. The 3D casts
  // differ: a ray that starts inside a box misses it.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->distance, 0);
  EXPECT_EQ(hit->normal, Vector2(0, -1));
}

TEST_F(Raycasts2D, TriggersAndDisabledCollidersAreSkipped) {
  auto& o = SceneObject::Create("Zone");
  o.transform().SetPosition({3, 0, 0});
  auto& zone = o.AddComponent<CircleCollider2D>();
  zone.isTrigger = true;
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
  // The infinite distance and default mask are spelled out only to reach the trigger argument,
  // which overrides the default skipping.
  EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, Physics::Infinity, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
  zone.isTrigger = false;
  EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}));
  // Disabling shows in the very next cast, with no frame step between.
  zone.SetEnabled(false);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
}

}  // namespace
}  // namespace fs::testing
