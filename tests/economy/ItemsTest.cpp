/*
 * Checks how colours and textures get their ids, and how locks are kept for single items and for
 * pairs such as a colour on a gun. GlobalHandler wraps each colour or texture together with a gun,
 * and the wrapped item reads its lock from the store under a key made from both ids. A colour on a
 * gun is decided by that key alone, while a texture also depends on its own configured lock. The
 * tests that use guns start a manager first, because the gun lookup needs one.
 */
#include "EconomyTest.h"
#include "economy/ColorItems.h"
#include "economy/GlobalHandler.h"
#include "persistence/DataManager.h"
#include "persistence/PrefManagerSim.h"

namespace fs::testing {
namespace {

// The price is 300 for each colour made here, and the unlock test below sets its balance to match.
ColorItem Colour(Color c, bool preLocked, std::string id = "") {
  ColorItem item;
  item._id = std::move(id);
  item._color = c;
  item._preLocked = preLocked;
  item._name = "Orange";
  item._lockDetails._coins = 300;
  return item;
}

TEST(ColorItemTest, IdsFromColourOrTexture) {
  // Channels are written in short form (0.5, not 0.500000) and alpha is left out, so two colours
  // that differ only in alpha share an id.
  EXPECT_EQ(Colour({1, 0.5f, 0, 1}, false).Id(), "R:1G:0.5B:0");
  EXPECT_EQ(Colour({0.25f, 0.1f, 1, 1}, false).Id(), "R:0.25G:0.1B:1");
  EXPECT_EQ(Colour({1, 0.5f, 0, 1}, false, "orange").Id(), "orange");
  TextureItem t;
  t._texture = "camo/tiger";
  EXPECT_EQ(t.Id(), "camo/tiger");
  // An explicit id wins over the texture name, as it does over the colour for a ColorItem.
  t._id = "tiger";
  EXPECT_EQ(t.Id(), "tiger");
  auto c = Colour({1, 1, 1, 1}, true);
  c.SetLocked(false);  // configured locks do not change in memory
  EXPECT_TRUE(c.Locked());
}

TEST(ColorItemTest, GroupsConvertConfiguredItemsOnceAndKeepReplacements) {
  PropertyAndColorGroup g;
  g._propertyName = "_Color";
  g.__colors = {Colour({1, 0, 0, 1}, false), Colour({0, 1, 0, 1}, true)};
  // The raw address is kept to show that later calls return the same object. Code holding an item
  // from colors() would lose track of it if each call converted again.
  const auto* first = g.colors()[0].get();
  EXPECT_EQ(g.colors().size(), 2u);
  EXPECT_EQ(g.colors()[0].get(), first);  // converted once
  g.SetColors({});
  EXPECT_TRUE(g.colors().empty());
}

TEST_F(EconomyTest, ColourOnAGunIsLockedByTheCombinedKeyAlone) {
  StartManager();
  auto gun = std::make_shared<ResourceManager::UpdatedGunDetailsDecorator>(GunFor("2"));
  // The first colour is free by its own data and the second is not, yet both must come out locked
  // on the gun.
  ColorItems colours = {std::make_shared<ColorItem>(Colour({1, 0.5f, 0, 1}, false)),
                        std::make_shared<ColorItem>(Colour({0, 0, 0, 1}, true))};
  auto onGun = GlobalHandler::GetColorItemWithProgressForGun(&colours, gun);
  ASSERT_TRUE(onGun);
  ASSERT_EQ(onGun->size(), 2u);
  EXPECT_TRUE((*onGun)[0]->Locked());  // though the colour itself is free
  EXPECT_TRUE((*onGun)[1]->Locked());
  EXPECT_EQ((*onGun)[0]->Id(), "R:1G:0.5B:0");
  // The key is "locked_", the gun id "2", the letter C and then the colour id. A stored 1 means
  // unlocked, and the items built earlier see it because Locked() looks at the store when called.
  DataManager::SetInt("locked_2CR:1G:0.5B:0", 1);
  EXPECT_FALSE((*onGun)[0]->Locked());
  EXPECT_TRUE((*onGun)[1]->Locked());

  // A missing list or gun gives an empty optional, which callers can tell apart from a list with
  // no entries.
  EXPECT_FALSE(GlobalHandler::GetColorItemWithProgressForGun(nullptr, gun));
  EXPECT_FALSE(GlobalHandler::GetColorItemWithProgressForGun(&colours, nullptr));
}

TEST_F(EconomyTest, TextureOnAGunNeedsItsOwnLockToo) {
  StartManager();
  auto gun = std::make_shared<ResourceManager::UpdatedGunDetailsDecorator>(GunFor("2"));
  auto free = std::make_shared<TextureItem>();
  free->_texture = "camo/woodland";
  auto paid = std::make_shared<TextureItem>();
  paid->_texture = "camo/tiger";
  paid->_preLocked = true;
  TextureItems textures = {free, paid};
  auto onGun = *GlobalHandler::GetTextureItemWithProgressForGun(&textures, gun);
  // Nothing is stored for this pair, yet it is open: a texture that is free by itself is free on
  // the gun. The same situation leaves a colour locked.
  EXPECT_FALSE(onGun[0]->Locked());
  EXPECT_TRUE(onGun[1]->Locked());
  // Unlocking goes to the combined key for gun "2" and this texture, and the texture's own
  // configured lock stays as it was.
  onGun[1]->SetLocked(false);
  EXPECT_FALSE(onGun[1]->Locked());
  EXPECT_EQ(DataManager::GetString("locked_2Ccamo/tiger"), "1");
  EXPECT_NE(onGun[1]->Texture(), nullptr);
}

TEST_F(EconomyTest, ItemLocksAreStoredOnlyForLockableItemsAndOnChange) {
  StartManager();
  auto gun = GunFor("2");
  // Writing only on a change keeps the store free of entries that merely repeat the default.
  GlobalHandler::SetItemLocked(gun, true);  // already locked: nothing written
  EXPECT_FALSE(DataManager::HasKey("locked_2"));
  GlobalHandler::SetItemLocked(gun, false);
  EXPECT_EQ(DataManager::GetString("locked_2"), "1");
  EXPECT_FALSE(GlobalHandler::IsItemLocked(gun));

  auto a = Colour({1, 0, 0, 1}, true, "a");
  auto b = Colour({1, 0, 0, 1}, true, "b");
  EXPECT_TRUE(GlobalHandler::IsCombineItemLocked(a, b));
  GlobalHandler::SetCombineItemLocked(a, b, false);
  EXPECT_FALSE(GlobalHandler::IsCombineItemLocked(a, b));
  // The order of the pair matters. The two ids are joined first to second, so a with b and b with
  // a are separate locks.
  EXPECT_TRUE(GlobalHandler::IsCombineItemLocked(b, a));
}

TEST_F(EconomyTest, UnlockingAColourOnAGunOpensItOnThatGunOnly) {
  StartManager();
  // The balance equals the price of the colour, so the purchase must leave exactly 0.
  ResourceManager::SetCoins(300);
  auto gun = std::make_shared<ResourceManager::UpdatedGunDetailsDecorator>(GunFor("2"));
  auto other = std::make_shared<ResourceManager::UpdatedGunDetailsDecorator>(GunFor("1"));
  ColorItems colours = {std::make_shared<ColorItem>(Colour({1, 0.5f, 0, 1}, false))};
  auto onGun = *GlobalHandler::GetColorItemWithProgressForGun(&colours, gun);
  EXPECT_TRUE(ResourceManager::UnlockTheItem(*onGun[0]));
  EXPECT_EQ(ResourceManager::Coins(), 0);
  EXPECT_FALSE(onGun[0]->Locked());
  // Gun "1" makes a different combined key, so the colour is still locked there, even though that
  // gun is free itself.
  EXPECT_TRUE((*GlobalHandler::GetColorItemWithProgressForGun(&colours, other))[0]->Locked());
}

}  // namespace
}  // namespace fs::testing
