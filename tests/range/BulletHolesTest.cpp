// Bullet holes: where a hole goes and how it faces, hits that carry no surface, the bound on a
// surface's holes, and the effects that remove or switch off their objects.
#include <gtest/gtest.h>

#include "range/TargetFixture.h"
#include "range/targets/BulletHoles.h"

namespace fs::testing {
namespace {

using GamePlay::BulletHoleDamagable;

class BulletHolesTest : public TargetTest {
 protected:
  // A wall at z = 10 under a "Lane" parent, facing the firing line.
  BulletHoleDamagable& Wall(int maxHoles = 50) {
    auto& lane = SceneObject::Create("Lane");
    auto& wall = SceneObject::Create("Wall", &lane.transform());
    wall.transform().SetPosition({0, 1, 10});
    wall.AddComponent<BoxCollider>().size = {6, 2, 0.2f};
    auto& holes = wall.AddComponent<BulletHoleDamagable>();
    holes._maxHoles = maxHoles;
    return holes;
  }
  static std::vector<SceneObject*> Holes() {
    std::vector<SceneObject*> out;
    for (auto& c : SceneObject::Find("Lane")->children())
      if (c->name().starts_with("BulletHole")) out.push_back(c.get());
    return out;
  }
};

TEST_F(BulletHolesTest, AHoleSitsJustOffTheSurfaceFacingOutOfItUnderTheSurfacesParent) {
  Wall();
  auto hit = GamePlay::Shoot(Ray({1, 1.2f, 0}, Vector3::forward()));
  ASSERT_TRUE(hit);
  auto holes = Holes();
  ASSERT_EQ(holes.size(), 1u);
  Transform& hole = holes[0]->transform();
  EXPECT_NEAR((hole.position() - Vector3{1, 1.2f, 9.88f}).magnitude(), 0, 1e-4f);
  EXPECT_NEAR((hole.forward() - Vector3::back()).magnitude(), 0, 1e-4f);
  EXPECT_TRUE(holes[0]->activeInHierarchy());
}

TEST_F(BulletHolesTest, AHitWithoutAPointOrANormalLeavesNoHole) {
  auto& wall = Wall();
  Transform& at = wall.transform();
  wall.Damage(at, {});
  wall.Damage(at, {Vector3{0, 1, 9.9f}, std::nullopt});
  wall.Damage(at, {std::nullopt, Vector3::back()});
  wall.Damage(at, {Vector3{0, 1, 9.9f}, Vector3::zero()});
  EXPECT_TRUE(Holes().empty());
  EXPECT_EQ(wall.HoleCount(), 0);
}

TEST_F(BulletHolesTest, ASurfaceKeepsItsNewestHolesAndOldOnesFadeAway) {
  auto& wall = Wall(3);
  for (int i = 0; i < 5; ++i) wall.Damage(wall.transform(), {Vector3{0.2f * static_cast<float>(i), 1, 9.9f}, Vector3::back()});
  Step(1);
  auto holes = Holes();
  ASSERT_EQ(holes.size(), 3u);
  EXPECT_NEAR(holes[0]->transform().position().x, 0.4f, 1e-4f) << "the two oldest went";
  EXPECT_EQ(wall.HoleCount(), 3);

  Step(60 * 21);  // the hole effect's lifetime is 20 s
  EXPECT_TRUE(Holes().empty());
  EXPECT_EQ(wall.HoleCount(), 0);
}

TEST_F(BulletHolesTest, DestroyOverTimeSwitchesItsObjectOffAfterEachActivation) {
  auto& flash = SceneObject::Create("Flash");
  flash.SetActive(false);
  flash.AddComponent<GamePlay::MyDestroyOverTime>().m_TimeOut = 0.5f;
  flash.SetActive(true);
  Step(25);
  EXPECT_TRUE(flash.activeSelf());
  Step(8);
  EXPECT_FALSE(flash.activeSelf());
  flash.SetActive(true);
  Step(33);
  EXPECT_FALSE(flash.activeSelf());
}

}  // namespace
}  // namespace fs::testing
