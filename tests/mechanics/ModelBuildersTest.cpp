// Every gun model offers its changeable parts to the player: the gun's builder gathers one variant
// builder per part, each listing every variant object of its mount (the fitted one first and free,
// the others for sale), and the gun saves its look through the builder. One part of every model can
// be painted: a variant brings a material builder for its camouflaged renderer.
#include "builder/GoTypePartBuilder.h"
#include "builder/MaterialBuilder.h"
#include "mechanics/ModelMeasure.h"
#include "mechanics/RigFixture.h"
#include "mechanics/gun/GunBuilder.h"
#include "persistence/SaveAndRestore.h"

namespace fs::testing {
namespace {

class ModelBuilders : public RigTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ModelBuilders, EveryVariantOfEveryMountIsOfferedAndTheFittedOneIsFree) {
  SceneObject& gunObject = Instantiate(*resources->Template(GetParam()), Vector3{0, 0.3f, 0}, Quaternion::identity());
  Gun* gun = gunObject.GetComponent<Gun>();
  ASSERT_NE(gun, nullptr);
  auto* builder = gunObject.GetComponent<GunBuilder>();
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(gun->Builder(), builder);
  EXPECT_NE(gunObject.GetComponent<Database::SaveAndRestore>(), nullptr);
  ASSERT_GE(builder->PartBuilders().size(), 4u);
  std::vector<MaterialBuilder*> painters;
  std::vector<IExtraPart*> extras;
  for (IGunPartBuild* part : builder->PartBuilders()) {
    if (auto* painter = dynamic_cast<MaterialBuilder*>(part)) {
      painters.push_back(painter);
      continue;
    }
    auto* variants = dynamic_cast<GoTypePartBuilder*>(part);
    ASSERT_NE(variants, nullptr);
    Transform& mount = variants->transform();
    SCOPED_TRACE(mount.sceneObject().name());
    ASSERT_EQ(variants->_buildItemGoTypes.size(), mount.childCount()) << "every variant is offered";
    for (size_t i = 0; i < variants->_buildItemGoTypes.size(); ++i) {
      const auto& item = variants->_buildItemGoTypes[i];
      for (IExtraPart* extra : item.Extras()) extras.push_back(extra);
      SceneObject* shown = item._partGO.Get();
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->transform().parent(), &mount);
      EXPECT_EQ(shown->activeSelf(), i == 0) << "the fitted variant comes first";
      EXPECT_EQ(item._preLocked, i > 0) << "the fitted variant is free, the others are for sale";
      if (i > 0) {
        EXPECT_GT(item.lockDetails._coins, 0);
      }
    }
    EXPECT_FALSE(builder->GetUIDetailsForPartBuilder(variants).targetTransform() == nullptr) << "the panel knows where the part is";
  }
  ASSERT_EQ(painters.size(), 1u) << "one part can be painted";
  EXPECT_NE(std::find(extras.begin(), extras.end(), static_cast<IExtraPart*>(painters[0])), extras.end())
      << "a variant brings the material builder";
  const Material* shown = ShownMaterialOf(painters[0]->meshRenderer.Get());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->shader, ShaderKind::Camo);
  EXPECT_EQ(painters[0]->sampleMaterial.Get(), painters[0]->meshRenderer->materialAsset.Get());
}

INSTANTIATE_TEST_SUITE_P(Guns, ModelBuilders,
                         ::testing::Values("Guns/AssaultRifle", "Guns/Carbine", "Guns/Pistol", "Guns/BoltActionRifle",
                                           "Guns/PumpShotgun"));

}  // namespace
}  // namespace fs::testing
