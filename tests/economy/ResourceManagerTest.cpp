/*
 * Checks the manager's coins, diamonds, locks and saved build lists, mostly through its static
 * calls. Catalogue data gives the defaults, and stored values are laid over it each time a gun or
 * the soldier is asked for. Changes to builds reach the store only through an explicit save, while
 * coins and unlocks are written at once. Several tests restart the manager to prove that a value
 * comes from disk and not from memory. A running manager is required for nearly all calls.
 */
#include <limits>
#include <optional>
#include <vector>

#include "EconomyTest.h"
#include "economy/BuildUtils.h"
#include "economy/GlobalHandler.h"
#include "persistence/PrefManager.h"
#include "persistence/PrefManagerSim.h"
#include "platform/core/Screen.h"

namespace fs::testing {
namespace {

using RM = ResourceManager;

TEST_F(EconomyTest, FirstStartGrantsStartupCoinsOnce) {
  std::vector<int> raised;
  // The handler is added before the manager starts, so the startup grant is recorded too.
  RM::CoinsChanged.Add([&](int c) { raised.push_back(c); });
  StartManager();
  EXPECT_EQ(RM::Coins(), RM::STARTUP_COINS);
  // The flag counts as 1 while nothing is stored. Startup sets it to 0, and so the coins are not
  // granted a second time.
  EXPECT_EQ(PrefManager::GetInt("NewUser", 1), 0);
  EXPECT_EQ(raised, std::vector<int>{1500});

  RM::AddCoins(-200);
  RestartManager();
  EXPECT_EQ(RM::Coins(), 1300);
  // The event is static and keeps its handler through the restart. A third entry would mean that
  // the new manager granted or wrote coins again.
  EXPECT_EQ(raised, (std::vector<int>{1500, 1300}));
}

TEST_F(EconomyTest, CoinAndDiamondWritesRaiseOnlyOnChange) {
  StartManager();
  std::vector<int> coins, diamonds;
  RM::CoinsChanged.Add([&](int c) { coins.push_back(c); });
  RM::DiamondChanged.Add([&](int d) { diamonds.push_back(d); });
  // The balance is already 1500 and the diamonds are 0, so these three calls change nothing and
  // must stay silent.
  RM::SetCoins(1500);
  RM::AddCoins(0);
  RM::SetDiamonds(0);
  EXPECT_TRUE(coins.empty());
  EXPECT_TRUE(diamonds.empty());
  RM::AddCoins(25);
  RM::SetDiamonds(3);
  RM::SetDiamonds(3);
  EXPECT_EQ(coins, std::vector<int>{1525});
  EXPECT_EQ(diamonds, std::vector<int>{3});
  EXPECT_EQ(PrefManager::GetInt("Coins"), 1525);
  EXPECT_EQ(PrefManager::GetInt("Diamonds"), 3);
  RM::SetCoins(std::numeric_limits<int>::max() - 5);
  // A plain int sum would overflow here, as only 5 coins of room are left. The balance stops at
  // the largest int instead.
  RM::AddCoins(1000);
  EXPECT_EQ(RM::Coins(), std::numeric_limits<int>::max());
}

TEST_F(EconomyTest, NeverLockedGunStaysFreeWhateverIsStored) {
  StartManager();
  auto gun = RM::GetGunForId("1");
  ASSERT_TRUE(gun);
  EXPECT_FALSE(gun->Locked());
  // Even a stored lock cannot close a gun whose catalogue entry is not lockable, so bad saved data
  // never takes away the free gun.
  PrefManagerSim::SetLocked("1", true);
  EXPECT_FALSE(gun->Locked());
  EXPECT_FALSE(GlobalHandler::IsItemLocked(*gun));
  // Trying to buy something that is not locked is an error by the caller and throws. A plain false
  // is kept for a balance that is too small.
  EXPECT_THROW(RM::IsAbleToUnLockItem(*gun), InvalidOperationException);
  EXPECT_THROW(RM::UnlockTheItem(*gun), InvalidOperationException);
}

TEST_F(EconomyTest, UnlockWithExactBalanceStaysUnlockedAcrossRestarts) {
  StartManager();
  // The balance equals the price, so the comparison has to allow equality.
  RM::SetCoins(800);
  auto gun = RM::GetGunForId("2");
  ASSERT_TRUE(gun);
  EXPECT_TRUE(gun->Locked());
  EXPECT_TRUE(RM::IsAbleToUnLockItem(*gun));
  EXPECT_TRUE(RM::UnlockTheItem(*gun));
  EXPECT_EQ(RM::Coins(), 0);
  // This object was fetched before the purchase. It shows the new state because the lock is read
  // from the store on each call.
  EXPECT_FALSE(gun->Locked());

  RestartManager();
  EXPECT_FALSE(RM::GetGunForId("2")->Locked());
  EXPECT_EQ(RM::Coins(), 0);
}

TEST_F(EconomyTest, UnlockWithShortBalanceChangesNothing) {
  StartManager();
  RM::SetCoins(799);
  auto gun = RM::GetGunForId("2");
  int raised = 0;
  // Counting the events shows that a refused purchase does not take the coins and then give them
  // back.
  RM::CoinsChanged.Add([&](int) { ++raised; });
  EXPECT_FALSE(RM::IsAbleToUnLockItem(*gun));
  EXPECT_FALSE(RM::UnlockTheItem(*gun));
  EXPECT_EQ(RM::Coins(), 799);
  EXPECT_TRUE(gun->Locked());
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(PrefManagerSim::IsLocked("2"));
}

TEST_F(EconomyTest, SavedSlotsMergeIntoTheCatalogueSlotCount) {
  StartManager();
  // Five saved slots meet three in the catalogue. The catalogue decides the count, so s3 and s4
  // are dropped.
  PrefManagerSim::SaveGunBuilds(
      "2", R"({"gunBuilds":[{"name":"s0","locked":true},{"name":"s1","locked":false},{"name":"s2","locked":false},)"
           R"({"name":"s3","locked":true},{"name":"s4","locked":true}]})");
  // Here the list is shorter than the catalogue's: slot 0 comes from the save, and slots 1 and 2
  // keep their catalogue values.
  PrefManagerSim::SaveGunBuilds("1", R"({"gunBuilds":[{"name":"only","locked":true}]})");

  auto five = RM::GetGunForId("2")->gunBuilds();
  ASSERT_EQ(five.size(), 3u);
  std::vector<std::string> names;
  for (auto& b : five) names.push_back(b.name);
  EXPECT_EQ(names, (std::vector<std::string>{"s0", "s1", "s2"}));
  EXPECT_TRUE(five[0].locked);
  EXPECT_FALSE(five[2].locked);  // the saved flag wins over the catalogue's
  for (int i = 0; i < 3; ++i) {
    // The gun id and the position are not part of the saved text, so they have to be stamped on
    // after the merge.
    EXPECT_EQ(five[i].ObjectId, "2");
    EXPECT_EQ(five[i].Index, i);
  }

  auto one = RM::GetGunForId("1")->gunBuilds();
  ASSERT_EQ(one.size(), 3u);
  EXPECT_EQ(one[0].name, "only");
  EXPECT_TRUE(one[0].locked);
  EXPECT_EQ(one[1].name, "Build B");
  EXPECT_FALSE(one[1].locked);
  EXPECT_EQ(one[2].name, "Build C");
  EXPECT_TRUE(one[2].locked);
}

TEST_F(EconomyTest, UnreadableSavedListReadsAsNothingSaved) {
  StartManager();
  // Each text breaks a different rule: not JSON, an object where the list belongs, a number as
  // name, a number as flag, and an array at the top.
  for (const char* bad : {"not json", R"({"gunBuilds":{}})", R"({"gunBuilds":[{"name":3,"locked":true}]})",
                          R"({"gunBuilds":[{"name":"x","locked":1}]})", R"([1,2])"}) {
    PrefManagerSim::SaveGunBuilds("2", bad);
    auto builds = RM::GetGunForId("2")->gunBuilds();
    EXPECT_EQ(builds[0].name, "Build A") << bad;
    // One bad field discards the whole list, so the catalogue's lock on slot 2 is back as well.
    EXPECT_TRUE(builds[2].locked) << bad;
  }
}

TEST_F(EconomyTest, SavedBuildListIsByteExactAndSurvivesARestart) {
  StartManager();
  auto gun = *RM::GetGunForId("2");
  auto builds = gun.gunBuilds();
  builds[0].name = "Desert \"Fox\"";
  builds[2].locked = false;
  // The builds are edited as a copy, so they have to be set on the gun first and then saved.
  // Neither step alone would change the store.
  gun.SetGunBuilds(builds);
  RM::SaveGunDetails(gun);
  // Comparing the exact text fixes field order, spacing and escaping. The gun id and slot index
  // are absent because they are worked out again on loading.
  EXPECT_EQ(*PrefManagerSim::GetSavedGunBuilds("2"),
            R"({"gunBuilds":[{"name":"Desert \"Fox\"","locked":false},{"name":"Build B","locked":false},)"
            R"({"name":"Build C","locked":false}]})");
  auto before = RM::GetGunForId("2");  // a snapshot taken after the save sees it

  auto solider = RM::GetSolider();
  auto kits = solider.SoliderBuilds();
  kits[1]._name = "Night kit";
  solider.SetSoliderBuilds(kits);
  RM::SaveSoliderDetails(solider);
  // Soldier builds use the keys _name and _locked, unlike the gun builds. Renaming either would
  // make existing saves unreadable.
  EXPECT_EQ(*PrefManagerSim::GetSoliderBuilds("7"),
            R"({"soliderBuilds":[{"_name":"Kit 1","_locked":false},{"_name":"Night kit","_locked":true}]})");

  RestartManager();
  auto after = RM::GetGunForId("2")->gunBuilds();
  // The snapshot was taken from the old manager and remains usable after that manager is
  // destroyed.
  EXPECT_EQ(after, before->gunBuilds());
  EXPECT_EQ(after[0].name, "Desert \"Fox\"");
  EXPECT_EQ(RM::GetSolider().SoliderBuilds()[1]._name, "Night kit");
  EXPECT_EQ(RM::GetSolider().SoliderBuilds()[1].ObjectId, "7");
}

TEST_F(EconomyTest, DecoratedEntriesCarryCatalogueFacts) {
  StartManager();
  const auto& list = RM::gunsDetails();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].Id(), "0");  // empty id
  EXPECT_EQ(list[2].gunBuilds()[1].ObjectId, "0");
  EXPECT_EQ(guns->_gunDetailsList[2].gunBuilds()[1].Index, 1);  // the catalogue is stamped too
  // The gun without an id is found under "0", the same id its slots carry.
  EXPECT_TRUE(RM::GetGunForId("0"));
  EXPECT_FALSE(RM::GetGunForId("42"));
  EXPECT_EQ(list[0].selectionTemplate(), "Guns/FreePreview");
  EXPECT_EQ(list[1].selectionTemplate(), "Guns/Rifle");  // falls back to its own template
  EXPECT_EQ(list[1].LockDetails()->Coins(), 800);
  // A price left unset is 1000, not 0, so a forgotten price does not make an item free.
  EXPECT_EQ(LockDetails{}.Coins(), 1000);

  auto solider = RM::GetSolider();
  EXPECT_FALSE(solider.Locked());
  // The soldier cannot be locked: the call has no effect, and there are no lock details to take a
  // price from.
  solider.SetLocked(true);
  EXPECT_FALSE(solider.Locked());
  EXPECT_EQ(solider.LockDetails(), nullptr);
}

TEST_F(EconomyTest, ManagerOrderOfUseAndDuplicates) {
  // No manager exists yet, and both calls must say so with an exception instead of returning empty
  // results.
  EXPECT_THROW(RM::Init(), InvalidOperationException);
  EXPECT_THROW(RM::GetGunForId("1"), InvalidOperationException);
  auto& first = StartManager();
  // A Ref is held because the second manager is destroyed during the step, and the Ref then reads
  // as empty.
  Ref<ResourceManager> second = StartManager();
  Step();
  EXPECT_EQ(RM::Instance(), &first);
  EXPECT_FALSE(second.Get());
}

TEST_F(EconomyTest, WideScreenIsSwitchedTo720p) {
  for (int width : {1920, 2560}) {
    // The screen size is looked at when a manager starts, so each width needs a new one.
    if (auto* m = RM::Instance()) DestroyImmediate(&m->sceneObject());
    Screen::SetSize(width, width * 9 / 16);
    StartManager();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
  }
  if (auto* m = RM::Instance()) DestroyImmediate(&m->sceneObject());
  // This width is above 1280 and still left alone, so the switch happens somewhere above 1600 and
  // at 1920 at the latest.
  Screen::SetSize(1600, 900);
  StartManager();
  EXPECT_EQ(Screen::width(), 1600);
  // The screen size is global, so it is set back for the tests that follow.
  Screen::SetSize(1280, 720);
}

// A stored slot that names none of the gun's slots opens slot 0 instead of a gun no list shows.
TEST_F(EconomyTest, TheLoadedSlotIsTheStoredOneOnlyWhileTheGunHasIt) {
  GunDetails gun;
  gun._id = "4";
  gun._gunBuilds.resize(3);
  EXPECT_EQ(BuildUtils::LoadedGunSlot(gun), 0);  // nothing stored
  const struct {
    // With three slots the valid indexes are 0 to 2. The value 3 is the first one past the end,
    // and -1 lies below the range.
    int stored, loaded;
  } cases[] = {{0, 0}, {2, 2}, {3, 0}, {9, 0}, {-1, 0}};
  for (const auto& c : cases) {
    PrefManagerSim::SetLoadedGunIndex("4", c.stored);
    EXPECT_EQ(BuildUtils::LoadedGunSlot(gun), c.loaded) << "stored " << c.stored;
  }
  // A gun without slots also gives 0, so the result is not proof that slot 0 exists. Callers have
  // to check for an empty list.
  gun._gunBuilds.clear();
  PrefManagerSim::SetLoadedGunIndex("4", 0);
  EXPECT_EQ(BuildUtils::LoadedGunSlot(gun), 0);
}

TEST(BuildUtilsTest, Names) {
  // The id and slot are joined with underscores and no padding, so slot 12 of gun "3" ends in
  // "_3_12".
  EXPECT_EQ(BuildUtils::GetGunName("3", 12), "Gun_3_12");
  EXPECT_EQ(BuildUtils::GetSoliderName("0", 0), "Solider_0_0");
}

}  // namespace
}  // namespace fs::testing
