/*
 * Checks how a material builder takes its starting choices from what a renderer wears, paints new
 * choices onto it, and saves or reverts them. Most tests place a stock through the fixture, adjust
 * the renderer or the groups, and only then ask for the colour and texture builds. Colours and
 * pattern are separate builds, but they become dirty, are saved and go back together through the
 * builder. Locks belong to the patterns: a locked one can be shown but is not kept by a save. The
 * last test covers the hand-over of renderer and material from a material variant to its builders.
 */
#include <gtest/gtest.h>

#include "builder/MaterialFixture.h"
#include "economy/GlobalHandler.h"
#include "persistence/PrefManagerSim.h"

namespace fs::testing {
namespace {

class MaterialBuilderTest : public MaterialFixture {};

TEST_F(MaterialBuilderTest, StartsOnTheSwatchNearestTheRenderersColourTheEarlierOnATie) {
  struct Case {
    const char* what;
    Color shown;
    std::vector<Color> swatches;
    int expected;
  };
  // In "nearest" the red value 0.45 is 0.05 away from the swatch at index 1 and 0.45 away from
  // black, so 1 is chosen. An empty list answers 0, so a result of 0 does not prove that there is
  // a swatch to read.
  const Case cases[] = {
      {"exact", {0.4f, 0.3f, 0.2f}, {{0, 0, 0}, {0.4f, 0.3f, 0.2f}, {1, 1, 1}}, 1},
      {"nearest", {0.45f, 0.3f, 0.2f}, {{0, 0, 0}, {0.4f, 0.3f, 0.2f}, {1, 1, 1}}, 1},
      {"alpha ignored", {0.9f, 0.9f, 0.9f, 0.0f}, {{0, 0, 0, 0}, {1, 1, 1, 1}}, 1},
      {"tie: the earlier", {0.5f, 0.5f, 0.5f}, {{0.4f, 0.5f, 0.5f}, {0.6f, 0.5f, 0.5f}}, 0},
      {"empty list", {0.5f, 0.5f, 0.5f}, {}, 0},
  };
  // One builder serves all cases, because the lookup gets the property and the swatches as
  // arguments and reads the renderer's tint anew on each call.
  MaterialBuilder& builder = PlaceCamoStock("Gun_1_0", "1");
  for (const Case& c : cases) {
    OwnMaterialOf(builder.meshRenderer.Get())->SetColor("_CamoRedTint", c.shown);
    ColorItems items;
    for (Color s : c.swatches) items.push_back(std::make_shared<ColorItem>(Swatch("s", s)));
    EXPECT_EQ(builder.GetSelectedColorIndex("_CamoRedTint", items), c.expected) << c.what;
  }
}

TEST_F(MaterialBuilderTest, BuildsOneColourBuildPerGroupAndReadsThePatternFromTheRenderer) {
  MaterialBuilder& builder = PlaceCamoStock("Gun_1_0", "1");
  // A restored look wears urban on the renderer while the sample material still says woodland.
  OwnMaterialOf(builder.meshRenderer.Get())->SetTexture("_CamoPatternMap", ResourceManagerBuild::GetTexture("camo/urban"));
  OwnMaterialOf(builder.meshRenderer.Get())->SetColor("_CamoBlueTint", Color{0.8f, 0.7f, 0.5f});
  // Both changes to the renderer are made before the builds are first asked for, since the
  // starting choices are read from it.
  auto colors = builder.colorBuilds();
  ASSERT_EQ(colors.size(), 4u);
  std::vector<std::string> properties;
  std::vector<int> selected;
  for (auto& c : colors) properties.push_back(c->propertyName()), selected.push_back(c->selected());
  EXPECT_EQ(properties, (std::vector<std::string>{"_CamoBlackTint", "_CamoRedTint", "_CamoGreenTint", "_CamoBlueTint"}));
  // Black, brown and green still match swatches 0, 1 and 2. The blue tint was set to the sand
  // colour above, so it starts on 4 instead of the 3 its material asset would give.
  EXPECT_EQ(selected, (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(builder.textureBuild()->Selected(), 2);
  EXPECT_EQ(builder.textureBuild()->PropertyName(), "_CamoPatternMap");
  EXPECT_FALSE(builder.dirty());
  EXPECT_EQ(builder.colorBuilds()[0].get(), colors[0].get()) << "every holder shares one build";
}

TEST_F(MaterialBuilderTest, ChoicesRecolourTheRendererAtOnceAndSaveOrRevertAsOne) {
  MaterialBuilder& builder = PlaceCamoStock("Gun_1_0", "1");
  auto red = builder.colorBuilds()[1];
  std::vector<int> changes;
  red->OnSelectionChanged().Add([&](int i) { changes.push_back(i); });
  int savedOrReverted = 0;
  builder.OnSavedOrReverted.Add([&](MaterialBuilder*) { ++savedOrReverted; });

  red->SetSelected(4);
  red->SetSelected(4);  // the same choice repaints and raises nothing
  // Desert is for sale, yet it is painted at once: the lock matters when saving, not when
  // choosing.
  builder.textureBuild()->SetSelected(1);
  EXPECT_EQ(changes, std::vector<int>{4});
  EXPECT_EQ(Shown(builder).GetColor("_CamoRedTint"), (Color{0.8f, 0.7f, 0.5f}));
  EXPECT_EQ(PatternOf(builder), "camo/desert");
  EXPECT_NE(builder.meshRenderer->sharedMaterial, camo->material()) << "the gun's own copy, not the shared asset";
  EXPECT_TRUE(builder.dirty());

  builder.Revert();
  EXPECT_FALSE(builder.dirty());
  EXPECT_EQ(Shown(builder).GetColor("_CamoRedTint"), (Color{0.4f, 0.3f, 0.2f}));
  EXPECT_EQ(PatternOf(builder), "camo/woodland");

  red->SetSelected(3);
  builder.Save();
  EXPECT_FALSE(builder.dirty());
  builder.Revert();
  EXPECT_EQ(red->selected(), 3) << "a revert goes back to the saved choice";
  // Revert, Save and Revert raise the event once each. Choosing a colour or a pattern does not
  // raise it.
  EXPECT_EQ(savedOrReverted, 3);
}

TEST_F(MaterialBuilderTest, APatternUnlockedOnOneGunStaysLockedOnTheOthers) {
  MaterialBuilder& first = PlaceCamoStock("Gun_1_0", "1");
  MaterialBuilder& second = PlaceCamoStock("Gun_2_0", "2");
  const TextureItems& onFirst = first.textureBuild()->Textures();
  ASSERT_EQ(onFirst.size(), 3u);
  EXPECT_FALSE(onFirst[0]->Locked()) << "not for sale";
  EXPECT_TRUE(onFirst[1]->Locked());
  onFirst[1]->SetLocked(false);
  EXPECT_FALSE(first.textureBuild()->Textures()[1]->Locked());
  EXPECT_TRUE(second.textureBuild()->Textures()[1]->Locked());
  // The stored key starts with the id of the gun, "1" here, so the same pattern on gun "2" has an
  // entry of its own.
  EXPECT_EQ(PrefManagerSim::IsLocked("1C" + onFirst[1]->Id()), false);
}

TEST_F(MaterialBuilderTest, ALockedPatternIsNeverSavedItGoesBackToTheSavedOne) {
  MaterialBuilder& builder = PlaceCamoStock("Gun_1_0", "1");
  builder.colorBuilds()[1]->SetSelected(4);
  builder.textureBuild()->SetSelected(2);  // urban, for sale: a preview
  // Two changes are pending, an allowed colour and a locked pattern. Save keeps the first, undoes
  // the second and still ends clean.
  builder.Save();
  EXPECT_FALSE(builder.dirty());
  EXPECT_EQ(PatternOf(builder), "camo/woodland");
  EXPECT_EQ(builder.colorBuilds()[1]->selected(), 4) << "the colour is saved";
  builder.textureBuild()->Textures()[2]->SetLocked(false);
  builder.textureBuild()->SetSelected(2);
  builder.Save();
  // If the save had skipped urban again, this revert would bring woodland back, so the pattern
  // check below proves what was stored.
  builder.Revert();
  EXPECT_EQ(PatternOf(builder), "camo/urban") << "bought, it is saved";
}

TEST_F(MaterialBuilderTest, EmptyGroupsAndAMissingOwnerAreHandled) {
  MaterialBuilder& builder = PlaceCamoStock("Gun_1_0", "1");
  // The groups are emptied before the builds exist. There are still four colour builds, because
  // their number follows the properties and not the swatches.
  swatches->_colors.clear();
  patterns->_propertyAndTextureGroup.__textures.clear();
  auto colors = builder.colorBuilds();
  ASSERT_EQ(colors.size(), 4u);
  EXPECT_TRUE(colors[0]->colors().empty());
  colors[0]->SetSelected(0);  // nothing to show, nothing broken
  builder.textureBuild()->SetSelected(0);
  EXPECT_EQ(Shown(builder).GetColor("_CamoBlackTint"), (Color{0.1f, 0.1f, 0.1f}));

  MaterialBuilder& orphan = PlaceCamoStock("Loose", "1");
  // Takes away the owner the fixture has set. Init then cannot find out which gun the builder
  // belongs to, and it throws instead of going on without one.
  orphan.SetExtra(nullptr);
  EXPECT_THROW(orphan.Init(), InvalidOperationException);
}

TEST_F(MaterialBuilderTest, AMaterialVariantHandsItsRendererAndMaterialToItsMaterialBuilders) {
  SceneObject& receiver = SceneObject::Create("Receiver");
  auto& renderer = receiver.AddComponent<MeshRenderer>();
  renderer.materialAsset = steel.get();
  auto& paint = receiver.AddComponent<MaterialBuilder>();
  auto& variants = receiver.AddComponent<MaterialTypePartBuilder>();
  variants.meshRenderer = &renderer;
  variants._buildItemMaterialTypes.resize(2);
  variants._buildItemMaterialTypes[0]._material = steel.get();
  variants._buildItemMaterialTypes[1]._material = camo.get();
  // Only the camouflage variant lists the paint builder, so it is handed that variant's material
  // although the renderer wears steel.
  variants._buildItemMaterialTypes[1]._extras = {&paint};
  variants.Init();
  EXPECT_EQ(paint.meshRenderer.Get(), &renderer);
  EXPECT_EQ(paint.sampleMaterial.Get(), camo.get());
}

}  // namespace
}  // namespace fs::testing
