// The shipped catalogue data: loads through the registry and keeps the rules the game relies on.
#include <algorithm>
#include <set>

#include "EconomyTest.h"
#include "economy/ResourceManagerBuild.h"
#include "platform/data/Resources.h"

namespace fs::testing {
namespace {

// Each test gets its own fixture and so its own registry. The object pointers it loads are used
// only while that registry exists.
class CatalogueContentTest : public StoreTest {
 protected:
  Resources resources{FS_SOURCE_ASSETS};
};

TEST_F(CatalogueContentTest, FiveGunsWithFreeDefaultAndOneLockedSlotEach) {
  auto* guns = resources.Load<GunsScriptable>("Catalogue/Guns");
  ASSERT_NE(guns, nullptr);
  ASSERT_EQ(guns->_gunDetailsList.size(), 5u);
  // Ids are collected through Id(), which reads an empty _id as "0". A gun with no id would
  // therefore collide with the real gun "0" and leave the set smaller than 5.
  std::set<std::string> ids, types;
  int free = 0;
  for (const auto& g : guns->_gunDetailsList) {
    SCOPED_TRACE(g.Name());
    ids.insert(g.Id());
    types.insert(g.gunType());
    EXPECT_FALSE(g.Name().empty());
    EXPECT_FALSE(g.cartridge().empty());
    // std::stoi throws on text that does not start with a number, so a magazine size written in
    // words fails the test too.
    EXPECT_GT(std::stoi(g.magazineBulletsNumber()), 0);
    // Stage lookup turns the id into an array index with ResourceManager::ParseFast, which gives
    // -1 for something like "m4". A gun with such an id would get no stage.
    EXPECT_EQ(g._id.find_first_not_of("0123456789"), std::string::npos);
    ASSERT_EQ(g.gunBuilds().size(), 3u);
    int locked = 0;
    for (const auto& b : g.gunBuilds()) locked += b.locked ? 1 : 0;
    EXPECT_EQ(locked, 1);
    // A lockable gun needs a price above zero. Free guns are counted instead, since a new player
    // has to own at least one.
    if (!g.Locked()) ++free;
    else EXPECT_GT(g.LockDetails()->Coins(), 0);
  }
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_EQ(types, (std::set<std::string>{"Assault Rifle", "Carbine", "Pistol", "Bolt-Action Rifle", "Pump Shotgun"}));
  EXPECT_GE(free, 1);
  // "selected_gun" defaults to "0": that gun must be there and free.
  auto first = std::find_if(guns->_gunDetailsList.begin(), guns->_gunDetailsList.end(),
                            [](const GunDetails& g) { return g.Id() == "0"; });
  ASSERT_NE(first, guns->_gunDetailsList.end());
  EXPECT_FALSE(first->Locked());
}

TEST_F(CatalogueContentTest, ManagerTemplateWiresTheDefaultSets) {
  const SceneObject* tmpl = resources.Template("Economy/ResourceManager");
  ASSERT_NE(tmpl, nullptr);
  // Instantiating the template starts the manager. The static getters below depend on that
  // instance.
  Instantiate(*tmpl);
  ASSERT_NE(ResourceManager::Instance(), nullptr);
  EXPECT_EQ(ResourceManager::gunsDetails().size(), 5u);
  EXPECT_EQ(ResourceManager::Coins(), ResourceManager::STARTUP_COINS);
  EXPECT_EQ(ResourceManager::GetSolider().SoliderBuilds().size(), 3u);

  auto* swatches = ResourceManager::defaultColorSwatches();
  ASSERT_NE(swatches, nullptr);
  EXPECT_GE(swatches->Colors().size(), 12u);
  std::set<std::string> colorIds;
  for (const auto& c : swatches->Colors()) colorIds.insert(c->Id());
  EXPECT_EQ(colorIds.size(), swatches->Colors().size());  // ids built from the colours stay distinct

  auto groups = ResourceManager::defaultPropertyAndColorGroups();
  ASSERT_FALSE(groups.empty());
  for (auto& g : groups) EXPECT_FALSE(g.colors().empty()) << g._propertyName;

  auto* camo = ResourceManager::defaultPropertyAndTextureGroup();
  ASSERT_NE(camo, nullptr);
  const auto& textures = camo->_propertyAndTextureGroup.textures();
  EXPECT_EQ(textures.size(), 6u);
  for (const auto& t : textures) {
    auto tex = t->Texture();
    ASSERT_NE(tex, nullptr) << t->Id();
    // rfind with start position 0 can only match at the very beginning, so this is a "starts with"
    // check.
    EXPECT_EQ(t->Id().rfind("camo/", 0), 0u);  // a texture without an id is named by its texture
  }
  ASSERT_NE(ResourceManager::NoAdsData(), nullptr);
  EXPECT_EQ(ResourceManager::NoAdsData()->title, "No Ads at this time");
}

}  // namespace
}  // namespace fs::testing
