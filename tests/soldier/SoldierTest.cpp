// The soldier holding a gun: the gun's base point lands on the hand bone with the bone's attitude,
// whatever the bone's and the base point's rotations (compound ones included), and the idle pose
// freezes and restarts.
#include <gtest/gtest.h>

#include "mechanics/gun/GunWithMagazine.h"
#include "platform/animation/Animator.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TestWorld.h"
#include "platform/core/Transform.h"
#include "soldier/Soldier.h"

namespace fs::testing {
namespace {

class SoldierTest : public WorldTest {
 protected:
  // Builds the smallest figure that can hold a gun: a root at the origin with one bone. The pose
  // is set after the bone gets its parent and in world space, so the bone stands exactly where the
  // caller asks.
  Soldier& MakeSoldier(Vector3 bonePosition, Vector3 boneEuler) {
    auto& root = SceneObject::Create("Solider_0_0");
    auto& bone = SceneObject::Create("RightHand");
    bone.transform().SetParent(&root.transform());
    bone.transform().SetPosition(bonePosition);
    bone.transform().SetRotation(Quaternion::Euler(boneEuler));
    auto& soldier = root.AddComponent<Soldier>();
    soldier._gunBone = &bone.transform();
    return soldier;
  }
  // The gun's pose is given in world space and the base point's relative to the gun. A case can
  // thus tilt both independently.
  Gun& MakeGun(Vector3 gunPosition, Vector3 gunEuler, Vector3 baseLocalPosition, Vector3 baseLocalEuler) {
    auto& g = SceneObject::Create("Gun_2_0");
    g.transform().SetPosition(gunPosition);
    g.transform().SetRotation(Quaternion::Euler(gunEuler));
    auto& base = SceneObject::Create("BasePoint");
    base.transform().SetParent(&g.transform(), false);
    base.transform().SetLocalPosition(baseLocalPosition);
    base.transform().SetLocalRotation(Quaternion::Euler(baseLocalEuler));
    auto& gun = g.AddComponent<GunWithMagazine>();
    // Wired by hand; a gun on which this is left unset takes the other route, tested further down.
    gun._basePoint = &base.transform();
    return gun;
  }
};

// For the base point to match the bone, the gun's rotation must be the bone's times the inverse of
// the base's local one, and its origin must lie back from the bone by the turned offset. In the
// first case nothing is turned, so the origin ends at (0.3, 1.1, 0.2) - (0, -0.05, 0.1) = (0.3,
// 1.15, 0.1).
TEST_F(SoldierTest, TheGunsBasePointLandsOnTheHandBoneWithItsAttitude) {
  struct Case {
    Vector3 boneEuler, gunEuler, baseOffset, baseEuler;
  };
  // Single-axis turns agree with any method; the compound ones are where subtracting Euler angles
  // (instead of composing rotations) puts the base point off the hand.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {0, -0.05f, 0.1f}, {0, 0, 0}},
      {{0, 90, 0}, {0, 0, 0}, {0.02f, -0.05f, 0.1f}, {0, 0, 0}},
      {{30, 60, 10}, {0, 0, 0}, {0.02f, -0.08f, 0.12f}, {15, 0, 0}},
      {{-20, 135, 45}, {10, 20, 30}, {0.01f, -0.06f, -0.2f}, {0, 90, 20}},
  };
  // Each case builds its own soldier and gun in the same world. The repeated names do no harm,
  // since the test keeps references and looks nothing up by name.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bone " << c.boneEuler.x << "," << c.boneEuler.y << "," << c.boneEuler.z);
    Soldier& soldier = MakeSoldier({0.3f, 1.1f, 0.2f}, c.boneEuler);
    Gun& gun = MakeGun({5, 0, -3}, c.gunEuler, c.baseOffset, c.baseEuler);
    soldier.SetGun(&gun);
    Transform& bone = *soldier._gunBone.Get();
    Transform& base = *gun.BasePoint();
    // The gun must hang on the bone and not merely stand beside it, so that it follows when the
    // hand moves.
    EXPECT_EQ(gun.transform().parent(), &bone);
    EXPECT_LT(Vector3::Distance(base.position(), bone.position()), 1e-4f);
    EXPECT_LT(Quaternion::Angle(base.rotation(), bone.rotation()), 0.05f);
    EXPECT_EQ(soldier.GetGun(), &gun);
  }
}

TEST_F(SoldierTest, AGunWithoutABasePointIsHeldByItsOrigin) {
  Soldier& soldier = MakeSoldier({0.3f, 1.1f, 0.2f}, {0, 45, 0});
  auto& g = SceneObject::Create("Gun_0_0");
  g.transform().SetPosition({4, 4, 4});
  // _basePoint is left unset on purpose: SetGun must cope with that and move the gun's origin from
  // (4, 4, 4) onto the bone.
  auto& gun = g.AddComponent<GunWithMagazine>();
  soldier.SetGun(&gun);
  EXPECT_LT(Vector3::Distance(g.transform().position(), soldier._gunBone.Get()->position()), 1e-4f);
}

TEST_F(SoldierTest, TheIdlePoseFreezesAndRunsAgain) {
  Soldier& soldier = MakeSoldier({0, 1, 0}, {0, 0, 0});
  auto& animator = soldier.sceneObject().AddComponent<Animator>();
  // The soldier drives the animator through this field, so it has to be set before the switch is
  // used.
  soldier._idleAnimation = &animator;
  soldier.SetEnableAnim(false);
  EXPECT_FALSE(soldier.EnableAnim());
  // Freezing works through the playback speed, 0 and then 1 again. Exact comparison is fine, as
  // the values are assigned and not computed.
  EXPECT_EQ(animator.speed, 0.0f);
  soldier.SetEnableAnim(true);
  EXPECT_TRUE(soldier.EnableAnim());
  EXPECT_EQ(animator.speed, 1.0f);
}

}  // namespace
}  // namespace fs::testing
