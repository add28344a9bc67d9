/*
 * Looks up textures, materials and sprites by name through static calls, and checks the single
 * instance behind them. Resources added by a test are found next to generated ones, and an unknown
 * name gives null. Added resources are shared by the whole process, so the fixture clears them
 * after each test.
 */
#include "economy/ResourceManagerBuild.h"
#include "platform/core/TestWorld.h"

namespace fs::testing {
namespace {

class ResourceManagerBuildTest : public WorldTest {
 protected:
  void TearDown() override {
    WorldTest::TearDown();
    // Without this, "decal" or "Steel" would still be found by the next test in the same process.
    ResourceManagerBuild::ClearAdded();
  }
};

TEST_F(ResourceManagerBuildTest, LooksUpAddedAndGeneratedResourcesByName) {
  auto tex = std::make_shared<Texture2D>(4, 4);
  tex->name = "decal";
  ResourceManagerBuild::AddTexture(tex);
  EXPECT_EQ(ResourceManagerBuild::GetTexture("decal"), tex);
  // This name was never added here, so the texture comes from the generated set. The unknown
  // "camo/plaid" below shows that not every name in that style is accepted.
  EXPECT_NE(ResourceManagerBuild::GetTexture("camo/digital"), nullptr);
  EXPECT_EQ(ResourceManagerBuild::GetTexture("camo/plaid"), nullptr);

  auto mat = std::make_shared<Material>(ShaderKind::Lit, "Steel");
  ResourceManagerBuild::AddMaterial(mat);
  EXPECT_EQ(ResourceManagerBuild::GetMaterial("Steel"), mat);
  EXPECT_EQ(ResourceManagerBuild::GetMaterial("Brass"), nullptr);

  auto atlas = std::make_shared<SpriteAtlas>(tex);
  atlas->Add("star", {0, 0}, {2, 2});
  // Both entries share a name but start at different corners, so rectMin tells which one a lookup
  // returned.
  atlas->Add("star", {2, 2}, {2, 2});
  ResourceManagerBuild::AddAtlas("Badges", atlas);
  // A loose sprite with the same name starts at (1, 1). Lookups with and without an atlas must not
  // mix them up.
  ResourceManagerBuild::AddSprite(Sprite{"star", tex, {1, 1}, {1, 1}});
  const Sprite* inAtlas = ResourceManagerBuild::GetSprite("star", "Badges");
  ASSERT_NE(inAtlas, nullptr);
  EXPECT_EQ(inAtlas->rectMin, Vector2(0, 0));  // the first of that name
  EXPECT_EQ(ResourceManagerBuild::GetSprite("star")->rectMin, Vector2(1, 1));
  EXPECT_EQ(ResourceManagerBuild::GetSprite("moon", "Badges"), nullptr);
  // An unknown atlas gives null and does not fall back to the loose "star".
  EXPECT_EQ(ResourceManagerBuild::GetSprite("star", "Medals"), nullptr);
  EXPECT_NE(ResourceManagerBuild::GetSprite("icon/coin"), nullptr);
}

TEST_F(ResourceManagerBuildTest, InstanceIsMadeOnceAndSurvivesSceneChanges) {
  auto& a = ResourceManagerBuild::instance();
  EXPECT_EQ(&ResourceManagerBuild::instance(), &a);
  EXPECT_EQ(a.sceneObject().name(), "");
  // A weak Ref is used because this duplicate is destroyed during the next step, after which a
  // plain reference would dangle.
  Ref<ResourceManagerBuild> placed = SceneObject::Create("Placed").AddComponent<ResourceManagerBuild>();
  Step();
  EXPECT_FALSE(placed.Get());
  EXPECT_EQ(&ResourceManagerBuild::instance(), &a);
}

}  // namespace
}  // namespace fs::testing
