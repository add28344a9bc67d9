// The shipped soldier figure: a rigid body with a right-hand bone, six outfit categories whose
// variants share one mounting point with exactly one on, a camouflage uniform, a looping idle clip,
// and paired gloves and boots that stay on their bones when the pose moves.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "mechanics/gun/Gun.h"
#include "motion/FollowTransform.h"
#include "platform/audio/GeneratedSounds.h"
#include "soldier/Soldier.h"
#include "platform/animation/Animator.h"
#include "platform/core/TestWorld.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFile.h"
#include "platform/render/Renderers.h"

namespace fs::testing {
namespace {

// These must equal the names of the mounting objects in the figure, because the tests look them up
// by name.
constexpr const char* kCategories[] = {"Headgear", "FaceCover", "Vest", "Backpack", "Gloves", "Boots"};
// A path from the figure's root, one bone per step. Renaming or moving any bone on the way breaks
// the lookup.
constexpr const char* kRightHand = "Pelvis/Spine/RightShoulder/RightElbow/RightWrist/RightHand";

class SoldierFigureTest : public WorldTest {
 protected:
  // Loads the figure from the source assets and puts a fresh clone at the origin, unturned, so
  // heights and sides can be read directly from world positions.
  void SetUp() override {
    WorldTest::SetUp();
    Debug::SetQuiet(true);
    resources = std::make_unique<Resources>(FS_SOURCE_ASSETS);
    const SceneObject* tpl = resources->Template("Soldier/Soldier");
    ASSERT_NE(tpl, nullptr);
    soldier = &Instantiate(*tpl, Vector3::zero(), Quaternion::identity());
  }
  void TearDown() override {
    // The world goes before the resources, so the clone does not outlive the assets it was made
    // from.
    WorldTest::TearDown();
    resources.reset();
  }

  // Every object of that name in the figure, inactive ones included.
  std::vector<SceneObject*> Named(const std::string& name) const {
    std::vector<SceneObject*> out;
    // Every object has a Transform, so collecting these visits the whole figure.
    for (Transform* t : soldier->GetComponentsInChildren<Transform>(true))
      if (t->sceneObject().name() == name) out.push_back(&t->sceneObject());
    return out;
  }
  SceneObject& At(const std::string& path) const {
    Transform* t = soldier->transform().Find(path);
    // Throwing ends the test with the path in the message. The function returns a reference and
    // has no null to hand back.
    if (!t) throw std::runtime_error("no " + path);
    return t->sceneObject();
  }

  std::unique_ptr<Resources> resources;
  SceneObject* soldier = nullptr;
};

TEST_F(SoldierFigureTest, LoadsWithoutProblems) {
  EXPECT_EQ(Debug::ErrorCount(), 0);
  // Only failed files of the soldier count here; a broken file elsewhere in the asset folder is
  // not this test's concern.
  for (const auto& failed : resources->failedDataFiles()) EXPECT_EQ(failed.file.find("Soldier/"), std::string::npos) << failed.file;
  // Followers on variants that are switched off are included, as an unset target there would show
  // only once someone picks that variant.
  for (auto* f : soldier->GetComponentsInChildren<FollowTransform>(true)) EXPECT_NE(f->target.Get(), nullptr);
}

TEST_F(SoldierFigureTest, EachCategoryOffersThreeVariantsOnOneMountWithOneOn) {
  for (const char* category : kCategories) {
    SCOPED_TRACE(category);
    std::vector<SceneObject*> found = Named(category);
    ASSERT_EQ(found.size(), 1u);
    SceneObject& parent = *found[0];
    EXPECT_GE(parent.childCount(), 3u);
    int on = 0;
    for (auto& variant : parent.children()) {
      // Reads the variant's own switch, so the count does not depend on whether its parents are
      // active.
      on += variant->activeSelf() ? 1 : 0;
      // A zero local pose puts each variant exactly on its category's mount, so variants can be
      // swapped by switching alone, with no repositioning.
      EXPECT_EQ(variant->transform().localPosition(), Vector3::zero()) << variant->name();
      EXPECT_EQ(variant->transform().localRotation(), Quaternion::identity()) << variant->name();
      // Searched over the whole figure and not just this category, so a variant's name identifies
      // it on its own.
      EXPECT_EQ(Named(variant->name()).size(), 1u) << variant->name() << " is not a unique name";
    }
    EXPECT_EQ(on, 1);
  }
}

TEST_F(SoldierFigureTest, StandsAboutOnePointEightMetresOnTheFloorWithTheRightHandAtHipHeight) {
  Step();
  // Start values far outside the figure, so the first corner replaces both.
  float top = -1e9f, bottom = 1e9f;
  // Inactive objects are left out here, so the measurement covers the outfit that is on and not
  // the variants that are off.
  for (MeshRenderer* r : soldier->GetComponentsInChildren<MeshRenderer>()) {
    // A renderer carries either a finished mesh or the description of a shape, which is then built
    // for the measurement.
    std::shared_ptr<Mesh> mesh = r->mesh ? r->mesh : r->shape.Build();
    ASSERT_NE(mesh, nullptr) << r->sceneObject().path();
    Vector3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    for (int corner = 0; corner < 8; ++corner) {
      // The bits of corner choose a side for each axis: bit 0 for x, bit 1 for y, bit 2 for z.
      // Corner 5 is binary 101 and gives hi.x, lo.y, hi.z. All eight are needed because, once a
      // part is turned, any of them can be its highest or lowest point.
      Vector3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
      float y = r->transform().TransformPoint(p).y;
      top = std::max(top, y);
      bottom = std::min(bottom, y);
    }
  }
  EXPECT_NEAR(top, 1.8f, 0.06f);
  EXPECT_NEAR(bottom, 0.0f, 0.01f);  // the boots' soles, not sunk and not floating
  Vector3 hand = At(kRightHand).transform().position();
  EXPECT_GT(hand.x, 0.1f);  // the figure faces +z: its right is +x
  EXPECT_GT(hand.y, 0.7f);
  EXPECT_LT(hand.y, 1.0f);
}

TEST_F(SoldierFigureTest, TheUniformIsOneCamouflageMaterialWithAPattern) {
  int uniform = 0;
  for (MeshRenderer* r : soldier->GetComponentsInChildren<MeshRenderer>(true)) {
    // Renderers without a material asset, or with another one, belong to the gear and are passed
    // over.
    if (!r->materialAsset.Get() || r->materialAsset.Get()->name() != "Soldier/Uniform") continue;
    ++uniform;
    const Material& m = *r->materialAsset.Get()->material();
    EXPECT_EQ(m.shader, ShaderKind::Camo);
    ASSERT_NE(m.GetTexture("_CamoPatternMap"), nullptr);
    EXPECT_EQ(m.GetTexture("_CamoPatternMap")->name, "camo/woodland");
  }
  // Also keeps the loop honest: if the material were renamed, nothing would match and the checks
  // inside would not run.
  EXPECT_GE(uniform, 10);  // sleeves, torso, legs
}

TEST_F(SoldierFigureTest, IdleLoopsAndPairedPiecesStayOnTheirBones) {
  Animator* animator = soldier->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
  Transform& head = At("Pelvis/Spine/Neck/Head").transform();
  // A copy by value, so it keeps the pose of the first frame while the head moves on.
  Quaternion start = head.rotation();
  // another pair of gloves and boots, switched on mid-pose
  At("Gloves/TacticalGloves").SetActive(false);
  At("Gloves/ColdWeatherGloves").SetActive(true);
  At("Boots/CombatBoots").SetActive(false);
  At("Boots/DesertBoots").SetActive(true);
  Step(90);  // 1.5 s: the head has turned
  // Without real movement the comparisons below would pass on a still figure and prove nothing
  // about following.
  EXPECT_GT(Quaternion::Angle(start, head.rotation()), 1.0f);
  struct Pair {
    const char* piece;
    const char* bone;
  };
  for (Pair p : {Pair{"Gloves/ColdWeatherGloves/Right", kRightHand},
                 Pair{"Gloves/ColdWeatherGloves/Left", "Pelvis/Spine/LeftShoulder/LeftElbow/LeftWrist/LeftHand"},
                 Pair{"Boots/DesertBoots/Left", "Pelvis/LeftThigh/LeftShin/LeftFoot"}}) {
    SCOPED_TRACE(p.piece);
    Transform& piece = At(p.piece).transform();
    Transform& bone = At(p.bone).transform();
    // World poses are compared because the pieces hang under their category while the bones hang
    // under the pelvis, so their local values have no common parent.
    EXPECT_LT(Vector3::Distance(piece.position(), bone.position()), 1e-5f);
    EXPECT_LT(Quaternion::Angle(piece.rotation(), bone.rotation()), 1e-2f);
  }
  // The start pose was taken after frame 1. 90 + 150 = 240 frames later, at 60 a second, exactly
  // one 4 s loop has passed, so the head should be back where it was.
  Step(150);  // past the 4 s loop: back near the start
  EXPECT_LT(Quaternion::Angle(start, head.rotation()), 0.5f);
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

// Every catalogue model, held by the figure turned anyhow: its base point lands on the hand bone
// with the bone's attitude, and the gun's hold pose replaces the figure's idle.
class SoldierHoldsEveryModel : public SoldierFigureTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SoldierHoldsEveryModel, TheBasePointLiesOnTheHandBone) {
  // Comes before the gun is cloned, so the generated sounds are already there when its components
  // are set up.
  ProvideGeneratedSounds(*resources);
  // Both the figure and the gun start away from the origin and turned. A mix-up of local and world
  // values, which would cancel out at the origin, shows up here.
  soldier->transform().SetPositionAndRotation({1, 0, -2}, Quaternion::Euler(0, 137, 0));
  SceneObject& g = Instantiate(*resources->Template(GetParam()), Vector3{3, 1, 3}, Quaternion::Euler(10, 20, 30));
  Gun* gun = g.GetComponent<Gun>();
  ASSERT_NE(gun, nullptr);
  ASSERT_NE(gun->BasePoint(), nullptr) << "every model has its hold point";
  // ASSERT, because the clip is compared below and a null one could match an empty replacement.
  ASSERT_NE(gun->SoldierIdleClip(), nullptr) << "and a hold pose for the soldier";
  Soldier* holder = soldier->GetComponent<Soldier>();
  ASSERT_NE(holder, nullptr);
  holder->SetGun(gun);
  Transform& bone = *soldier->transform().Find(kRightHand);
  EXPECT_LT(Vector3::Distance(gun->BasePoint()->position(), bone.position()), 1e-4f);
  EXPECT_LT(Quaternion::Angle(gun->BasePoint()->rotation(), bone.rotation()), 0.05f);
  const Animator* idle = soldier->GetComponent<Animator>();
  ASSERT_NE(idle, nullptr);
  ASSERT_NE(idle->overrideController.Get(), nullptr);
  // Each clip the controller replaces must lead to the same hold pose, whatever its original is.
  for (const ClipOverride& o : idle->overrideController.Get()->overrides) EXPECT_EQ(o.replacement.Get(), gun->SoldierIdleClip());
}

// The test runs once for each path. A new gun model is covered only when its path is added here.
INSTANTIATE_TEST_SUITE_P(Guns, SoldierHoldsEveryModel,
                         ::testing::Values("Guns/AssaultRifle", "Guns/Carbine", "Guns/Pistol", "Guns/BoltActionRifle",
                                           "Guns/PumpShotgun"));

}  // namespace
}  // namespace fs::testing
