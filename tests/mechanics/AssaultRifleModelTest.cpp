// The assault rifle's model as its template builds it: real-world size (within 5 %), its mechanism
// parts wired, and a cartridge of the real calibre's size.
#include <algorithm>

#include "mechanics/AkBoltCarrier.h"
#include "mechanics/Bullet.h"
#include "mechanics/BulletProvider.h"
#include "mechanics/ModelMeasure.h"
#include "mechanics/RigFixture.h"
#include "platform/render/Renderers.h"

namespace fs::testing {
namespace {

class AssaultRifleModel : public RigTest {};

TEST_F(AssaultRifleModel, HasTheRealRiflesLengthsAndStroke) {
  SceneObject& rifle = Instantiate(*resources->Template("Guns/AssaultRifle"), Vector3{0, 0.3f, 0}, Quaternion::identity());
  Step(1);
  EXPECT_EQ(Debug::ErrorCount(), 0);

  Box3 all = DrawnBounds(rifle);
  EXPECT_NEAR(all.size().z, 0.88f, 0.88f * 0.05f) << "overall length";
  EXPECT_LT(all.size().x, 0.08f) << "a rifle, not a slab";
  Box3 barrel = DrawnBounds(Child(rifle, "Model/Barrel"));
  EXPECT_NEAR(barrel.size().z, 0.42f, 0.42f * 0.05f) << "barrel length";
  // The muzzle is the front of the gun, the butt its rear.
  EXPECT_LE(barrel.hi.z, all.hi.z);
  EXPECT_NEAR(DrawnBounds(Child(rifle, "Model/Stock")).lo.z, all.lo.z, 0.01f);

  auto* carrier = Child(rifle, "Model/Action").GetComponent<AkBoltCarrier>();
  ASSERT_NE(carrier, nullptr);
  float stroke = Vector3::Distance(Child(rifle, "Model/Action/BoltMin").transform().position(),
                                   Child(rifle, "Model/Action/BoltMax").transform().position());
  EXPECT_GE(stroke, 0.12f * 0.95f);
  EXPECT_LE(stroke, 0.13f * 1.05f);
  EXPECT_EQ(carrier->safetySwitch(), Child(rifle, "Model/Selector").GetComponent<SafetySwitch>()) << "the selector blocks the carrier on safe";
  // The charging handle is on the right of the carrier.
  EXPECT_GT(DrawnBounds(Child(rifle, "Model/Action/BoltHandle/Knob")).lo.x, all.lo.x + all.size().x * 0.5f);
  // The magazine hangs below the receiver and curves forward.
  Box3 mag = DrawnBounds(Child(rifle, "Model/MagazineWell/MagHandle/Magazine/Body"));
  EXPECT_LT(mag.lo.y, barrel.lo.y - 0.15f);
  EXPECT_GT(mag.size().z, 0.1f);
  EXPECT_EQ(Child(rifle, "Model/MagazineWell/MagHandle/Magazine").GetComponent<Magazine>()->maxBullets(), 30);
  EXPECT_EQ(Child(rifle, "Model/Selector").GetComponent<SafetySwitch>()->positionPoints.size(), 3u);
}

TEST_F(AssaultRifleModel, ItsCartridgeIsA762x39Round) {
  SceneObject& round = Instantiate(*resources->Template("Guns/Cartridge762x39"), Vector3{0, 0.3f, 0}, Quaternion::identity());
  EXPECT_EQ(Debug::ErrorCount(), 0);
  Box3 b = DrawnBounds(round);
  EXPECT_NEAR(b.size().z, 0.056f, 0.056f * 0.05f) << "overall length";
  EXPECT_NEAR(b.size().x, 0.0113f, 0.0113f * 0.05f) << "case head diameter";
  EXPECT_NEAR(DrawnBounds(Child(round, "Case")).size().z, 0.0387f, 0.0387f * 0.05f) << "case length";
  ASSERT_NE(round.GetComponent<Bullet>(), nullptr);
}

}  // namespace
}  // namespace fs::testing
