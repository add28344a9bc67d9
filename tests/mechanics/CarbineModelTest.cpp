// The carbine's model as its template builds it: real-world size (within 5 %), the charging handle
// at the rear top that the bolt's own cycle leaves alone, the magazine straight below the well, the
// port cover wired as the gun's gate, and a cartridge of the real calibre's size.
#include "mechanics/AmericanRiffleBoltCarrier.h"
#include "mechanics/Bullet.h"
#include "mechanics/BulletProvider.h"
#include "mechanics/ModelMeasure.h"
#include "mechanics/RigFixture.h"
#include "mechanics/gun/AmericanRiffle.h"

namespace fs::testing {
namespace {

class CarbineModel : public RigTest {
 protected:
  SceneObject& MakeCarbine() {
    SceneObject& c = Instantiate(*resources->Template("Guns/Carbine"), Vector3{0, 0.3f, 0}, Quaternion::identity());
    rigObject = &c;
    gun = c.GetComponent<AmericanRiffle>();
    trace = c.GetComponent<MechanismTrace>();
    carrier = gun ? gun->boltCarrier() : nullptr;
    if (gun) {
      trigger = gun->MTriggerHolder();
      gun->_boltCarrierDetails.endRotation = gun->_boltCarrierDetails.startRotation;  // level, for the drags
    }
    return c;
  }
};

TEST_F(CarbineModel, HasTheRealCarbinesLengths) {
  SceneObject& carbine = MakeCarbine();
  Step(1);
  EXPECT_EQ(Debug::ErrorCount(), 0);
  Box3 all = DrawnBounds(carbine);
  EXPECT_NEAR(all.size().z, 0.84f, 0.84f * 0.05f) << "overall length, stock extended";
  EXPECT_LT(all.size().x, 0.08f) << "a rifle, not a slab";
  Box3 barrel = DrawnBounds(Child(carbine, "Model/Barrel"));
  EXPECT_NEAR(barrel.size().z, 0.37f, 0.37f * 0.05f) << "barrel length";
  EXPECT_NEAR(DrawnBounds(Child(carbine, "Model/Muzzle")).hi.z, all.hi.z, 0.005f) << "the muzzle device is the front";
  EXPECT_NEAR(DrawnBounds(Child(carbine, "Model/Stock")).lo.z, all.lo.z, 0.005f) << "the butt is the rear";
}

TEST_F(CarbineModel, ItsMechanismIsWiredAsTheRealOne) {
  SceneObject& carbine = MakeCarbine();
  Step(1);
  ASSERT_NE(gun, nullptr);
  auto* ar = dynamic_cast<AmericanRiffleBoltCarrier*>(carrier);
  ASSERT_NE(ar, nullptr);
  EXPECT_EQ(gun->_bulletGate.Get(), Child(carbine, "Model/DustCover").GetComponent<BulletGate>());
  EXPECT_EQ(ar->touchableGO(), &Child(carbine, "Model/Action/ChargingHandle")) << "the player pulls the charging handle";
  // The T-handle sits at the rear top: behind the upper receiver and above the bore.
  Box3 tee = DrawnBounds(Child(carbine, "Model/Action/ChargingHandle/Tee"));
  Box3 upper = DrawnBounds(Child(carbine, "Model/UpperLeft"));
  EXPECT_LT(tee.lo.z, upper.lo.z);
  EXPECT_GT(tee.lo.y, carbine.transform().position().y);
  // Drawn to the rear, the bolt's face clears the round on top of the magazine, so it can feed.
  Vector3 top = Child(carbine, "Model/MagazineWell/MagHandle/Magazine/TopRound").transform().position();
  EXPECT_LT(Child(carbine, "Model/Action/BoltMax").transform().position().z, top.z - 0.0287f);
  // The magazine comes out straight down.
  Vector3 out = Child(carbine, "Model/MagazineWell/MagEnd").transform().position() -
                Child(carbine, "Model/MagazineWell/MagHome").transform().position();
  EXPECT_LT(out.y, -0.05f);
  EXPECT_LT(std::fabs(out.x) + std::fabs(out.z), 0.1f * std::fabs(out.y));
  EXPECT_EQ(Child(carbine, "Model/MagazineWell/MagHandle/Magazine").GetComponent<Magazine>()->maxBullets(), 30);
  EXPECT_EQ(Child(carbine, "Model/Selector").GetComponent<SafetySwitch>()->positionPoints.size(), 3u);
}

TEST_F(CarbineModel, AShotCyclesTheBoltAndLeavesTheChargingHandleWhereItIs) {
  MakeCarbine();
  Connect();
  CycleBolt();
  ASSERT_TRUE(carrier->loaded());
  Transform& handle = Child(*rigObject, "Model/Action/ChargingHandle").transform();
  // Pushed home by hand first: the returning bolt leaves it one engagement distance behind.
  handle.SetPosition(Child(*rigObject, "Model/Action/ChargingHandleRest").transform().position());
  Vector3 before = handle.position();
  gun->_safetySwitchDetails.safetySwitch->safetyMode = SafetySwitch::SafetyMode::SINGLE;
  gun->FireOnce();
  Step(90);
  EXPECT_EQ(Count("fire"), 1);
  EXPECT_EQ(Count("eject", "case"), 1);
  EXPECT_TRUE(carrier->loaded()) << "the cycle chambered the next round";
  EXPECT_LT(Vector3::Distance(handle.position(), before), 1e-4f);
}

TEST_F(CarbineModel, ItsChargingHandleMayBeDrawnOnSafeButNotWhileAnotherPartIsInUse) {
  MakeCarbine();
  Connect();
  ASSERT_EQ(gun->_safetySwitchDetails.safetySwitch->safetyMode, SafetySwitch::SafetyMode::LOCK);
  EXPECT_TRUE(gun->CanLoad()) << "the selector is not consulted";
  source.Press(&Find("Model/DustCover"));
  EXPECT_EQ(gun->CurrentMode(), Gun::Mode::OTHER) << "the port cover in use holds the other parts";
  EXPECT_FALSE(gun->CanLoad());
  source.Release();
  EXPECT_EQ(gun->CurrentMode(), Gun::Mode::NONE);
  EXPECT_TRUE(gun->CanLoad());
}

TEST_F(CarbineModel, ItsCartridgeIsA556x45Round) {
  SceneObject& round = Instantiate(*resources->Template("Guns/Cartridge556x45"), Vector3{0, 0.3f, 0}, Quaternion::identity());
  EXPECT_EQ(Debug::ErrorCount(), 0);
  Box3 b = DrawnBounds(round);
  EXPECT_NEAR(b.size().z, 0.0574f, 0.0574f * 0.05f) << "overall length";
  EXPECT_NEAR(b.size().x, 0.0096f, 0.0096f * 0.05f) << "case head diameter";
  EXPECT_NEAR(DrawnBounds(Child(round, "Case")).size().z, 0.0447f, 0.0447f * 0.05f) << "case length";
  ASSERT_NE(round.GetComponent<Bullet>(), nullptr);
}

}  // namespace
}  // namespace fs::testing
