// The pistol's model as its template builds it: real-world size (within 5 %), its mechanism parts
// wired, its clips, sounds and effects present, three variants of every part a player may change,
// and a cartridge of the real calibre's size.
#include <string>

#include "mechanics/RigFixture.h"

#include "mechanics/Bullet.h"
#include "mechanics/BulletProvider.h"
#include "mechanics/ModelMeasure.h"
#include "mechanics/Silencer.h"
#include "mechanics/gun/Pistol.h"
#include "mechanics/gun/TourPoints.h"
#include "platform/animation/AnimationClip.h"

namespace fs::testing {
namespace {

// Builds the pistol from its template and holds the result against real-world sizes, the wiring of
// its mechanism and the choices each part mount offers. Make places a fresh pistol for every test
// and runs one frame, so checks see the model after its components have started. Sizes come from
// world-space bounds of the drawn meshes, and since the pistol is unrotated, z is its length and x
// its width. Parts are found by path, and a missing path throws. Pointers are asserted before use,
// so a missing component ends that test instead of crashing the run.
class PistolModel : public RigTest {
 protected:
  SceneObject& Make() {
    SceneObject& p = Instantiate(*resources->Template("Guns/Pistol"), Vector3{0, 0.3f, 0}, Quaternion::identity());
    Step(1);
    return p;
  }
};

TEST_F(PistolModel, HasTheRealPistolsLengthsAndStroke) {
  SceneObject& pistol = Make();
  // Checked first, so that an error logged while building or in the first frame shows before the
  // measurements.
  EXPECT_EQ(Debug::ErrorCount(), 0);
  Box3 all = DrawnBounds(pistol);
  // The tolerance is a share of the length: 5 % of 0.21 is 0.0105, so 0.1995 to 0.2205 passes. If
  // nothing were drawn, the bounds would stay inverted and the size hugely negative, which fails
  // too.
  EXPECT_NEAR(all.size().z, 0.21f, 0.21f * 0.05f) << "overall length";
  EXPECT_LT(all.size().x, 0.04f) << "a pistol, not a brick";
  EXPECT_GT(all.size().y, 0.12f) << "grip and magazine below the slide";
  Box3 barrel = DrawnBounds(Child(pistol, "Kick/Barrel"));
  EXPECT_NEAR(barrel.size().z, 0.12f, 0.12f * 0.05f) << "barrel length";
  // Compares front ends rather than lengths, so a barrel of the right length mounted too far back
  // or forward still fails.
  EXPECT_NEAR(barrel.hi.z, DrawnBounds(Child(pistol, "Kick/Action/Slide")).hi.z, 0.005f) << "the muzzle at the slide's front";

  auto* gun = pistol.GetComponent<Pistol>();
  ASSERT_NE(gun, nullptr);
  BoltCarrier* slide = gun->boltCarrier();
  ASSERT_NE(slide, nullptr);
  // Compares addresses: the handle must be this very object, not another one of the same name.
  EXPECT_EQ(slide->_boltHandle.Get(), &Child(pistol, "Kick/Action/Slide"));
  float stroke = slide->length();
  // The stroke may lie anywhere between 0.04 and 0.05, widened by 5 % at either end: 0.038 to
  // 0.0525.
  EXPECT_GE(stroke, 0.04f * 0.95f);
  EXPECT_LE(stroke, 0.05f * 1.05f);
  EXPECT_TRUE(slide->_returnDetails.lockedIfNoBullet) << "the slide locks back on an empty magazine";
  // The same template is measured in the cartridge test below; a change of name here has to be
  // made there too.
  EXPECT_EQ(slide->bulletTemplate, "Guns/Cartridge9x19");
  // Cases go out to the right.
  for (auto& p : slide->throwToPoints) EXPECT_GT(p->position().x, 0.1f);
}

TEST_F(PistolModel, ItsMechanismIsWired) {
  SceneObject& pistol = Make();
  auto* gun = pistol.GetComponent<Pistol>();
  ASSERT_NE(gun, nullptr);
  const Pistol::HammerDetails& h = gun->_hammerDetails;
  EXPECT_EQ(h.hammerTrans.Get(), &Child(pistol, "Kick/Hammer").transform());
  EXPECT_GT(Quaternion::Angle(h.minPoint->rotation(), h.maxPoint->rotation()), 45.0f) << "a real swing";
  // Together with the next check this keeps 0.5 strictly inside the cocking range, so a half-drawn
  // slide leaves the hammer partly cocked, neither down nor fully back.
  EXPECT_LT(h.startAndEndNormalizedOfBoltCarrier.x, 0.5f);
  EXPECT_GT(h.startAndEndNormalizedOfBoltCarrier.y, 0.5f) << "half a draw is mid-cock";
  // The cocked hammer stands back, behind its pivot.
  Vector3 spur = h.maxPoint->rotation() * Vector3::up();
  // The barrel points along +z, so a negative z leans backward; below -0.5 means tipped more than
  // 30 degrees from upright.
  EXPECT_LT(spur.z, -0.5f);

  EXPECT_FALSE(gun->MSafetySwitchDetails().hasSafetySwitch()) << "no selector";
  // With no selector to change it, this type alone decides how the pistol fires.
  EXPECT_EQ(gun->MSafetySwitchDetails().nonSafetyType, Gun::NonSafetyType::SINGLE) << "semi-automatic only";
  ASSERT_NE(gun->MTriggerHolder(), nullptr);
  ASSERT_NE(gun->magazineHolder(), nullptr);
  EXPECT_EQ(gun->magazineHolder()->bulletProvider()->maxBullets(), 17);

  // The recoil and reload clips play on a pivot inside the gun, never on its root.
  ASSERT_NE(gun->mAnimation.Get(), nullptr);
  EXPECT_NE(&gun->mAnimation->sceneObject(), &pistol);
  ASSERT_NE(gun->shootAnimClip.Get(), nullptr);
  ASSERT_NE(gun->MReloadDetails().reloadClip, nullptr);
  ASSERT_NE(gun->MAimDetails().aimEnter, nullptr);
  // Its own first-person hands hold it higher and closer than a long gun; they wait switched off.
  SceneObject* hands = gun->SelectedGunFpsData().hand.Get();
  ASSERT_NE(hands, nullptr);
  EXPECT_FALSE(hands->activeSelf());
  ASSERT_NE(gun->MAimDetails().aimExit, nullptr);
  // The rise may end together with the shot clip but not after it.
  EXPECT_LE(gun->MShootDetails().gunRisingInterval.y, gun->shootAnimClip->length);
  EXPECT_GT(gun->NormalFireRate(), 0.0f);
  EXPECT_GT(gun->DefaultCameraDistance(), 0.2f);
  EXPECT_LT(gun->DefaultCameraDistance(), 1.0f);
  ASSERT_NE(gun->autoInspectPoints(), nullptr);
  EXPECT_GE(gun->autoInspectPoints()->inspectPointTransforms.size(), 3u);
  ASSERT_NE(gun->shootSound.Get(), nullptr);
  ASSERT_NE(gun->silencerShoot.Get(), nullptr);
  EXPECT_EQ(gun->shootSound->clip->name(), "Sounds/pistol_shot");
  EXPECT_EQ(gun->silencerShoot->clip->name(), "Sounds/silenced_shot");
  ASSERT_EQ(gun->MuzzleFlashParitcle.size(), 1u);
  ASSERT_NE(gun->FirePoint(), nullptr);
  // Measured against the barrel's own front end, so moving the barrel without its fire point fails
  // once they are over 1 cm apart.
  EXPECT_NEAR(gun->FirePoint()->position().z, DrawnBounds(Child(pistol, "Kick/Barrel")).hi.z, 0.01f) << "flash at the muzzle";
  ASSERT_NE(gun->SmokeSystemParticle.Get(), nullptr);
  // Every touchable part has its own collider.
  for (const char* part : {"Kick/Action/Slide", "Kick/TriggerPivot", "Kick/MagazineWell/MagHandle"})
    EXPECT_NE(Child(pistol, part).GetComponent<Collider>(), nullptr) << part;
}

struct PartMount {
  const char* path;
};
// Found by GoogleTest through the argument's namespace; without it a failing case would be shown
// as raw bytes instead of its path.
void PrintTo(const PartMount& m, std::ostream* os) { *os << m.path; }
// Takes the parameter through the interface class because the fixture already derives from the
// test base.
class PistolVariants : public PistolModel, public ::testing::WithParamInterface<PartMount> {};

TEST_P(PistolVariants, OfferThreeChoicesOnOneMountWithOneFitted) {
  SceneObject& pistol = Make();
  const SceneObject& mount = Child(pistol, GetParam().path);
  int active = 0, count = 0;
  for (const auto& c : mount.children()) {
    ++count;
    // A bool adds 0 or 1, so the sum is the number of variants switched on.
    active += c->activeSelf();
    EXPECT_EQ(c->transform().localPosition(), Vector3::zero()) << c->name() << " sits on the mount";
    // Passing true includes inactive objects; without it the variants that are not fitted would
    // count no renderers.
    EXPECT_GT(c->GetComponentsInChildren<MeshRenderer>(true).size(), 0u) << c->name();
  }
  EXPECT_GE(count, 3);
  EXPECT_EQ(active, 1);
}

INSTANTIATE_TEST_SUITE_P(Parts, PistolVariants,
                         ::testing::Values(PartMount{"Kick/Action/Slide/Looks"}, PartMount{"Kick/Action/Slide/Sights"},
                                           PartMount{"Kick/Grip"}, PartMount{"Kick/Muzzle"},
                                           PartMount{"Kick/MagazineWell/MagHandle"}));

TEST_F(PistolModel, TheSuppressorIsASilencerAndEveryMagazineFeeds) {
  SceneObject& pistol = Make();
  EXPECT_NE(Child(pistol, "Kick/Muzzle/Suppressor").GetComponent<Silencer>(), nullptr);
  auto* holder = pistol.GetComponent<Pistol>()->magazineHolder();
  ASSERT_EQ(holder->_bulletProvider.size(), 3u);
  // The spare magazines may differ in capacity from the fitted one's 17, but none may hold fewer
  // than 15.
  for (auto& m : holder->_bulletProvider) EXPECT_GE(m->maxBullets(), 15);
}

TEST_F(PistolModel, ItsCartridgeIsA9x19Round) {
  // Left unrotated because the bounds are aligned to the world axes: a tilted round would measure
  // wider and its length would no longer be z.
  SceneObject& round = Instantiate(*resources->Template("Guns/Cartridge9x19"), Vector3{0, 0.3f, 0}, Quaternion::identity());
  EXPECT_EQ(Debug::ErrorCount(), 0);
  Box3 b = DrawnBounds(round);
  EXPECT_NEAR(b.size().z, 0.0297f, 0.0297f * 0.05f) << "overall length";
  EXPECT_NEAR(b.size().x, 0.00996f, 0.00996f * 0.05f) << "case head diameter";
  EXPECT_NEAR(DrawnBounds(Child(round, "Case")).size().z, 0.01915f, 0.01915f * 0.05f) << "case length";
  EXPECT_NEAR(DrawnBounds(Child(round, "Head")).size().x, 0.00901f, 0.00901f * 0.05f) << "bullet diameter";
  ASSERT_NE(round.GetComponent<Bullet>(), nullptr);
  ASSERT_NE(round.GetComponent<Rigidbody>(), nullptr);
}

}  // namespace
}  // namespace fs::testing
