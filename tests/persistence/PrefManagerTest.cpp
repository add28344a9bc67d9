/*
 * Checks how the typed preference helpers and the key builders map onto the two stores beneath
 * them. A value is usually written through one layer and read through another, so the tests pin
 * the raw key and the stored form as well as the round trip. Lock flags go to DataManager's line
 * files, while the builder state and saved texts go to Preferences, and wiping Preferences must
 * leave the line files intact. Defaults are asserted before the first write, which relies on the
 * empty profile the fixture provides.
 */
#include <gtest/gtest.h>

#include <optional>

#include "persistence/Keys.h"
#include "persistence/PrefManager.h"
#include "persistence/PrefManagerSim.h"
#include "persistence/StoreTest.h"

namespace fs::testing {
namespace {

using PrefManagerTest = StoreTest;

TEST_F(PrefManagerTest, BoolsAreTrueOnlyForAStoredOne) {
  struct Case {
    // nullopt leaves the key unwritten, so those rows are the ones where def decides; a stored 2
    // or -1 reads false even though def is true.
    std::optional<int> stored;
    bool def;
    bool expected;
  } cases[] = {{1, false, true}, {0, true, false}, {2, true, false}, {-1, true, false},
               {std::nullopt, true, true}, {std::nullopt, false, false}};
  for (const auto& c : cases) {
    // Without this wipe the nullopt rows would read the number stored by the row before them
    // instead of the default.
    Preferences::DeleteAll();
    if (c.stored) PrefManager::SetInt("Tutorial-Aim", *c.stored);
    EXPECT_EQ(PrefManager::GetBool("Tutorial-Aim", c.def), c.expected) << c.stored.value_or(-99) << " " << c.def;
  }
  PrefManager::SetBool("b", true);
  // The fallback of -1 matches neither stored form, so a missing key cannot pass for a stored 1 or
  // 0.
  EXPECT_EQ(Preferences::GetInt("b", -1), 1);
  PrefManager::SetBool("b", false);
  EXPECT_EQ(PrefManager::GetInt("b", -1), 0);
  EXPECT_TRUE(PrefManager::HasKey("b"));
  EXPECT_FALSE(PrefManager::HasKey("c"));
}

TEST_F(PrefManagerTest, LockFlagsAreStoredInvertedInTheLineStore) {
  EXPECT_TRUE(PrefManagerSim::IsLocked("12"));
  PrefManagerSim::SetLocked("12", false);
  // LinesOnDisk saves before it reads, so the change has left the journal and is in the file. The
  // stored "1" means unlocked; a missing key reads as locked.
  EXPECT_EQ(LinesOnDisk(File(0)), std::vector<std::string>{Line("locked_12", "1")});
  EXPECT_FALSE(PrefManagerSim::IsLocked("12"));
  EXPECT_FALSE(Preferences::HasKey("locked_12"));
  PrefManagerSim::SetLocked("12", true);
  EXPECT_EQ(DataManager::GetString("locked_12"), "0");
  EXPECT_TRUE(PrefManagerSim::IsLocked("12"));
  DataManager::SetString("locked_7", "yes");  // not a number: locked
  EXPECT_TRUE(PrefManagerSim::IsLocked("7"));
}

TEST_F(PrefManagerTest, BuilderStateLivesInThePreferenceStore) {
  EXPECT_EQ(PrefManagerSim::GetSelectedGun(), "0");
  PrefManagerSim::SetSelectedGun("5");
  EXPECT_EQ(Preferences::GetString("selected_gun"), "5");
  EXPECT_EQ(PrefManagerSim::GetLoadedGunIndex("3"), 0);
  PrefManagerSim::SetLoadedGunIndex("3", 2);
  EXPECT_EQ(Preferences::GetInt("last_loaded3", -1), 2);
  EXPECT_EQ(PrefManagerSim::GetLoadedGunIndex("3"), 2);
  PrefManagerSim::SetLoadedSoliderIndex("1", 4);
  EXPECT_EQ(Preferences::GetInt("last_solider_loaded1", -1), 4);
  EXPECT_EQ(PrefManagerSim::GetLoadedSoliderIndex("1"), 4);
  EXPECT_EQ(PrefManagerSim::GetLoadedSoliderIndex("2"), 0);
}

TEST_F(PrefManagerTest, SavedTextsReadBackAndEmptyMeansNothingSaved) {
  EXPECT_FALSE(PrefManagerSim::GetSavedGunBuilds("3"));
  PrefManagerSim::SaveGunBuilds("3", "");
  EXPECT_FALSE(PrefManagerSim::GetSavedGunBuilds("3"));
  PrefManagerSim::SaveGunBuilds("3", R"({"builds":[]})");
  EXPECT_EQ(Preferences::GetString("save_gun_builds3"), R"({"builds":[]})");
  EXPECT_EQ(PrefManagerSim::GetSavedGunBuilds("3"), R"({"builds":[]})");
  PrefManagerSim::SaveSoliderBuilds("0", "[1]");
  EXPECT_EQ(Preferences::GetString("save_solider_builds0"), "[1]");
  EXPECT_EQ(PrefManagerSim::GetSoliderBuilds("0"), "[1]");
  EXPECT_FALSE(PrefManagerSim::GetSoliderBuilds("1"));

  EXPECT_FALSE(PrefManagerSim::HasSaveObject("Gun_3_0"));
  PrefManagerSim::SaveTheObject("Gun_3_0", "");
  // Presence and content are separate questions: the empty text makes the key exist, yet reading
  // it back yields nothing.
  EXPECT_TRUE(PrefManagerSim::HasSaveObject("Gun_3_0"));
  EXPECT_FALSE(PrefManagerSim::GetSaveSceneObject("Gun_3_0"));
  PrefManagerSim::SaveTheObject("Gun_3_0", "{}");
  EXPECT_EQ(Preferences::GetString("save_objectGun_3_0"), "{}");
  EXPECT_EQ(PrefManagerSim::GetSaveSceneObject("Gun_3_0"), "{}");
}

TEST_F(PrefManagerTest, DeletingEveryPreferenceKeepsTheLineStoreFiles) {
  PrefManagerSim::SetLocked("12", false);
  PrefManagerSim::SetSelectedGun("5");
  Preferences::SetInt("Coins", 300);
  Preferences::DeleteAll();
  EXPECT_EQ(PrefManagerSim::GetSelectedGun(), "0");
  EXPECT_EQ(Preferences::GetInt(PrefKeys::Coins.name, PrefKeys::Coins.def), 0);
  EXPECT_FALSE(Preferences::HasKey("file_path"));
  EXPECT_EQ(LinesOnDisk(File(0)), std::vector<std::string>{Line("locked_12", "1")});
}

// These texts are the names under which values are stored, so changing one makes existing values
// unreachable. An underscore appears only where the prefix or suffix itself has one, and the empty
// id ties the builder to the bare LAST_LOADED constant.
TEST(KeysTest, CompositeKeysJoinPrefixAndIdWithoutSeparator) {
  struct Case {
    std::string built, expected;
  } cases[] = {
      {PrefKeys::LastLoaded("3"), "last_loaded3"},
      {PrefKeys::LastSoliderLoaded("1"), "last_solider_loaded1"},
      {PrefKeys::GunLevel("7"), "Lvl_7"},
      {PrefKeys::SaveObject("Gun_3_0"), "save_objectGun_3_0"},
      {PrefKeys::Permission("CAMERA"), "PERMISSION-CAMERA"},
      {PrefKeys::Tutorial("Zoom"), "Tutorial-Zoom"},
      {PrefKeys::RewardLevel("Coin"), "Reward_Coin_Level"},
      {PrefKeys::LevelBoost("FireRate"), "Level_Boost_FireRate"},
      {DataKeys::Locked("12"), "locked_12"},
      {DataKeys::LockedCombined("4", "9"), "locked_4C9"},
      {PrefKeys::LastLoaded(""), PrefManagerSim::LAST_LOADED},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

}  // namespace
}  // namespace fs::testing
