/*
 * Checks where the app keeps its data, cache and preferences: in the XDG folders, under HOME, or
 * together in one profile folder. The fixture points HOME at a temporary folder and clears the XDG
 * variables, so each test starts from the fallback paths. The later tests go through Preferences
 * and Files to show that stored values stay with the folder layout in use.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/TempFolder.h"

namespace fs::testing {
namespace {

class AppFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
      const char* old = std::getenv(v);
      // Copied before the variables change below. An empty optional marks one that was unset,
      // which differs from one set to an empty string.
      _saved.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
    }
    ::setenv("HOME", home.path().c_str(), 1);
    for (const char* v : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) ::unsetenv(v);
  }
  void TearDown() override {
    // Closes the store while its folder is still there; home is removed only when the fixture is
    // destroyed, after this method.
    Preferences::Close();
    AppFolders::UseDesktopFolders();
    for (auto& [name, value] : _saved) {
      // Unset variables are unset again rather than left empty.
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  TempFolder home;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST_F(AppFoldersTest, DesktopFoldersFollowXdgAndFallBackUnderHome) {
  EXPECT_EQ(AppFolders::persistentDataPath(), home / ".local/share/fieldstrip");
  EXPECT_EQ(AppFolders::temporaryCachePath(), home / ".cache/fieldstrip");
  EXPECT_EQ(AppFolders::preferencesFile(), home / ".config/fieldstrip/preferences.sqlite");
  // Asking for the path was enough to create the folder.
  EXPECT_TRUE(std::filesystem::is_directory(home / ".local/share/fieldstrip"));

  ::setenv("XDG_DATA_HOME", (home / "./d//").c_str(), 1);  // one spelling, however it is written
  ::setenv("XDG_CACHE_HOME", (home / "c").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: ignored
  // "./d//" is reduced to "d", so equal folders compare equal as text.
  EXPECT_EQ(AppFolders::persistentDataPath(), home / "d/fieldstrip");
  EXPECT_EQ(AppFolders::temporaryCachePath(), home / "c/fieldstrip");
  EXPECT_EQ(AppFolders::preferencesFile(), home / ".config/fieldstrip/preferences.sqlite");
}

TEST_F(AppFoldersTest, ProfilePutsEverythingUnderOneAbsoluteFolder) {
  std::filesystem::path cwd = std::filesystem::current_path();
  // The relative "prof/" below is resolved against this folder.
  std::filesystem::current_path(home.path());
  unsigned before = AppFolders::generation();
  AppFolders::UseProfile("prof/");
  // Moved back before the checks: the paths still point under home, so the profile was made
  // absolute when it was set, not when it is read.
  std::filesystem::current_path(cwd);
  EXPECT_NE(AppFolders::generation(), before);
  EXPECT_TRUE(AppFolders::usingProfile());
  EXPECT_EQ(AppFolders::persistentDataPath(), home / "prof/data");
  EXPECT_EQ(AppFolders::temporaryCachePath(), home / "prof/cache");
  EXPECT_EQ(AppFolders::preferencesFile(), home / "prof/prefs/preferences.sqlite");

  AppFolders::UseDesktopFolders();
  EXPECT_FALSE(AppFolders::usingProfile());
  EXPECT_EQ(AppFolders::persistentDataPath(), home / ".local/share/fieldstrip");
  EXPECT_THROW(AppFolders::UseProfile(""), IOException);
}

TEST_F(AppFoldersTest, EmptyingTheDataFolderLeavesThePreferences) {
  // The first pass uses the desktop folders, the second a profile.
  for (bool profile : {false, true}) {
    if (profile) AppFolders::UseProfile(home / "p");
    Preferences::SetInt("Coins", 7);
    Files::WriteAllBytes(AppFolders::persistentDataPath() + "/data_0_file.json", "x\n");
    // The list is complete before the first delete, so removing files does not disturb the loop.
    for (const auto& f : Files::ListFiles(AppFolders::persistentDataPath())) Files::Delete(f);
    // Makes the next read reopen the store, so the 7 has to come from the file.
    Preferences::Close();
    EXPECT_EQ(Preferences::GetInt("Coins", 0), 7) << "profile " << profile;
  }
}

TEST_F(AppFoldersTest, PreferencesFollowAProfileSwitch) {
  AppFolders::UseProfile(home / "a");
  Preferences::SetString("selected_gun", "4");
  // No Close in between: the switch alone must make Preferences leave the store of "a".
  AppFolders::UseProfile(home / "b");
  EXPECT_FALSE(Preferences::HasKey("selected_gun"));
  AppFolders::UseProfile(home / "a");
  EXPECT_EQ(Preferences::GetString("selected_gun", "0"), "4");
}

}  // namespace
}  // namespace fs::testing
