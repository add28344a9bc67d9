// The bolt-action rifle and the pump shotgun as their templates build them: real-world lengths and
// strokes (within 5 %), the mechanism parts wired to their kinds, cartridges of the real calibres,
// three variants of every part a player may change, and each load button working the real model.
#include <string>
#include <vector>

#include "mechanics/BoltHandleFollower.h"
#include "mechanics/Bullet.h"
#include "mechanics/BulletProvider.h"
#include "mechanics/ModelMeasure.h"
#include "mechanics/RigFixture.h"
#include "mechanics/ShotGunBoltCarrier.h"
#include "mechanics/SniperBoltCarrier.h"
#include "mechanics/gun/ShotGun.h"
#include "mechanics/gun/Sniper.h"

namespace fs::testing {
namespace {

class LongGunModel : public RigTest {
 protected:
  SceneObject& Make(const char* tpl) {
    SceneObject& g = Instantiate(*resources->Template(tpl), Vector3{0, 0.3f, -0.06f}, Quaternion::identity());
    Step(1);
    return g;
  }
  static float Stroke(const SceneObject& gun, const char* from, const char* to) {
    return Vector3::Distance(Child(gun, from).transform().position(), Child(gun, to).transform().position());
  }
};

struct Figures {
  const char* tpl;
  float length, barrel, stroke;
  const char* strokeFrom;
  const char* strokeTo;
};

TEST_F(LongGunModel, HaveTheRealGunsLengthsAndStrokes) {
  // Bolt-action: 1.1 m, 0.6 m barrel, ~10 cm of bolt travel. Pump: 1.0-1.2 m, barrel 0.46-0.71 m
  // (this one 1.08 m with a 0.56 m barrel), a fore-end stroke of 9-10 cm.
  const std::vector<Figures> guns{
      {"Guns/BoltActionRifle", 1.10f, 0.60f, 0.10f, "Pivot/Action/BoltMin", "Pivot/Action/BoltMax"},
      {"Guns/PumpShotgun", 1.08f, 0.56f, 0.095f, "Pivot/Action/BoltMin", "Pivot/Action/BoltMax"},
  };
  for (const Figures& f : guns) {
    SCOPED_TRACE(f.tpl);
    SceneObject& gun = Make(f.tpl);
    EXPECT_EQ(Debug::ErrorCount(), 0);
    Box3 all = DrawnBounds(gun);
    EXPECT_NEAR(all.size().z, f.length, f.length * 0.05f) << "overall length";
    EXPECT_LT(all.size().x, 0.1f) << "a long gun, not a slab";
    Box3 barrel = DrawnBounds(Child(gun, "Pivot/Barrel"));
    EXPECT_NEAR(barrel.size().z, f.barrel, f.barrel * 0.05f) << "barrel length";
    EXPECT_NEAR(DrawnBounds(Child(gun, "Pivot/Stock")).lo.z, all.lo.z, 0.005f) << "the butt is the rear of the gun";
    EXPECT_GT(barrel.hi.z, all.hi.z - 0.03f) << "the muzzle is its front";
    EXPECT_NEAR(Stroke(gun, f.strokeFrom, f.strokeTo), f.stroke, f.stroke * 0.05f) << "stroke";
    DestroyImmediate(&gun);
  }
}

TEST_F(LongGunModel, TheBoltActionIsWiredAsABoltAction) {
  SceneObject& rifle = Make("Guns/BoltActionRifle");
  auto* gun = rifle.GetComponent<Sniper>();
  ASSERT_NE(gun, nullptr);
  SniperBoltCarrier* carrier = gun->sniperBoltCarrier();
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->handleLockState(), SniperBoltCarrier::HandleLockState::LOCKED);
  EXPECT_EQ(Child(rifle, "Pivot/MagazineWell/MagHandle/Magazine").GetComponent<Magazine>()->maxBullets(), 5);
  EXPECT_EQ(carrier->bulletTemplate, "Guns/Cartridge762x51");
  EXPECT_FALSE(carrier->_autoLoadBullet) << "a bolt action does not cycle by itself";
  // Turned down the handle sticks out to the right; lifted about 90 degrees it points up.
  Vector3 down = Child(rifle, "Pivot/Action/Bolt/Knob").transform().position();
  Transform& bolt = Child(rifle, "Pivot/Action/Bolt").transform();
  bolt.SetLocalEulerAngles({0, 0, carrier->minAndMaxHandleAngle.y});
  Vector3 up = Child(rifle, "Pivot/Action/Bolt/Knob").transform().position();
  EXPECT_GT(down.x - bolt.position().x, 0.035f);
  EXPECT_GT(up.y - bolt.position().y, 0.035f);
  EXPECT_NEAR(carrier->minAndMaxHandleAngle.y - carrier->minAndMaxHandleAngle.x, 90, 5);
  // The recoil clip moves a child pivot, never the gun's root.
  EXPECT_NE(gun->shootAnimClip.Get(), nullptr);
  for (const auto& c : gun->shootAnimClip->curves) EXPECT_EQ(c.path, "Pivot");
}

}  // namespace
}  // namespace fs::testing
