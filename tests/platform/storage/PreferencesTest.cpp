// The app's preference store when its file is damaged, blocked or locked: the game plays on, the
// player is told, nothing stored is made worse.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/core/TestWorld.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageNotice.h"
#include "platform/storage/TempFolder.h"

namespace fs::testing {
namespace {

// Runs Preferences on a private profile, so each test can damage, block or lock the store file
// beforehand. Preferences opens the store on first use, so a test prepares the file while the
// store is closed.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppFolders::UseProfile(profile.path());
    // Notices are kept for the whole process; older ones would satisfy Noticed.
    StorageNotice::Reset();
    // Has to follow UseProfile, or it would name the user's own file.
    file = AppFolders::preferencesFile();
  }
  void TearDown() override {
    Preferences::Close();
    AppFolders::UseDesktopFolders();
  }
  // Matches part of a notice, since the full text ends in details that vary.
  static bool Noticed(const std::string& part) {
    for (const auto& n : StorageNotice::raised())
      if (n.find(part) != std::string::npos) return true;
    return false;
  }
  // Finds the copies kept beside the store file, recognised by ".damaged-" in the path.
  std::vector<std::string> SetAside() const {
    std::vector<std::string> out;
    for (const auto& f : Files::ListFiles(std::filesystem::path(file).parent_path()))
      if (f.find(".damaged-") != std::string::npos) out.push_back(f);
    return out;
  }

  TempFolder profile;
  std::string file;
};

TEST_F(PreferencesTest, ADamagedStoreIsSetAsideAndAFreshOneStarted) {
  // A real store cut short, one overwritten in its middle, and a file that never was one.
  {
    PreferenceStore s(file);
    // 2000 values of 100 bytes make about 200,000 bytes, enough for both the cut and the overwrite
    // below to hit stored data.
    for (int i = 0; i < 2000; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'x'));
  }
  const std::string whole = Slurp(file);
  ASSERT_GT(whole.size(), 100000u);
  std::string overwritten = whole;
  // The first 4096 bytes stay whole, SQLite's 100-byte header among them, so the file still looks
  // like a database and the damage shows only further in.
  for (size_t i = 4096; i < 20000; ++i) overwritten[i] = '\x5a';
  for (const std::string& damaged : {whole.substr(0, whole.size() / 2), overwritten, std::string(5000, 'j')}) {
    // The file must not be open while it is swapped for a damaged one.
    Preferences::Close();
    for (const auto& f : SetAside()) Files::Delete(f);
    StorageNotice::Reset();
    Spit(file, damaged);
    // SQLite could apply a log left from the earlier store to the new bytes, and the case would no
    // longer test the damage meant.
    Files::Delete(file + "-wal");
    Files::Delete(file + "-shm");
    // This first access opens the store and so sets off the recovery.
    EXPECT_FALSE(Preferences::HasKey("key1"));
    EXPECT_TRUE(Noticed("Saved preferences were damaged: kept as preferences.sqlite.damaged-"));
    ASSERT_EQ(SetAside().size(), 1u);
    EXPECT_EQ(Slurp(SetAside()[0]), damaged);  // kept as it was
    Preferences::SetInt("Coins", 7);
    Preferences::Close();
    // Read after a reopen, so the fresh store really works on disk.
    EXPECT_EQ(Preferences::GetInt("Coins"), 7);
    // Still one copy: the reopen did not take the fresh store for a damaged one.
    EXPECT_EQ(SetAside().size(), 1u);
  }
}

TEST_F(PreferencesTest, AStoreThatCannotBeReadIsNeverWritten) {
  std::filesystem::create_directories(file);  // a folder where the store file should be
  Preferences::SetInt("Coins", 7);           // the game plays on
  EXPECT_EQ(Preferences::GetInt("Coins"), 7);
  EXPECT_TRUE(Noticed("Progress cannot be saved: "));
  // The value lives in memory only, and the write stays owed.
  EXPECT_TRUE(Preferences::savePending());
  // Even an explicit save must leave the folder in the store's place as it is.
  Preferences::Save(true);
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_TRUE(std::filesystem::is_empty(file));
}

TEST_F(PreferencesTest, AStoreLockedByAnotherProgramKeepsWritesAndRetriesThem) {
  Preferences::SetInt("Coins", 1);
  Preferences::SetInt("Diamonds", 2);
  // Both values are on disk and the store is closed before the other connection takes its lock.
  Preferences::Close();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Holds the write lock until the ROLLBACK below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Preferences::GetInt("Coins"), 1);  // read from a snapshot
  Preferences::SetInt("Coins", 5);
  // Two writes to one key while locked: the later one, 6, must win in memory and on disk.
  Preferences::SetInt("Coins", 6);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "a locked store must not hold the game";
  EXPECT_EQ(Preferences::GetInt("Coins"), 6);
  EXPECT_TRUE(Preferences::savePending());
  EXPECT_TRUE(Noticed("Progress cannot be saved: "));

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The lock is gone, so this retry can write what was held back.
  Preferences::Save(true);
  EXPECT_FALSE(Preferences::savePending());
  Preferences::Close();
  EXPECT_EQ(Preferences::GetInt("Coins"), 6);
  // Never written during the lock, so it shows that the retry kept the values it had no change
  // for.
  EXPECT_EQ(Preferences::GetInt("Diamonds"), 2);
}

TEST_F(PreferencesTest, ValuesReadFromMemoryKeepTheirTypes) {
  Preferences::SetInt("i", 3);
  Preferences::SetFloat("f", 0.25f);
  Preferences::SetString("s", std::string("a\0b", 3));
  Preferences::DeleteKey("never there");
  // Forces the reads below to load from the file, types included.
  Preferences::Close();
  EXPECT_EQ(Preferences::GetInt("i"), 3);
  EXPECT_EQ(Preferences::GetFloat("i", -1), -1);
  EXPECT_EQ(Preferences::GetFloat("f"), 0.25f);
  EXPECT_EQ(Preferences::GetString("s"), std::string("a\0b", 3));
  EXPECT_EQ(Preferences::GetInt("s", -1), -1);
  Preferences::DeleteKey("i");
  Preferences::DeleteAll();
  // Written after DeleteAll, so it must survive while "f" is gone: the order of operations reaches
  // the disk intact.
  Preferences::SetInt("after", 1);
  Preferences::Close();
  EXPECT_FALSE(Preferences::HasKey("f"));
  EXPECT_EQ(Preferences::GetInt("after"), 1);
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

// Writes 100 preferences every frame, as a burst of pickups would.
class Burst : public Component {
  FS_COMPONENT(Burst)
 public:
  // Also the value written, so a stored number tells which frame it came from.
  int frame = 0;

 protected:
  void Update() override {
    ++frame;
    for (int k = 0; k < 100; ++k) Preferences::SetInt("k" + std::to_string(k), frame);
  }
};

// Runs Preferences inside a real frame loop, where writes are gathered per frame instead of being
// committed one by one.
class PreferencesInFramesTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    AppFolders::UseProfile(profile.path());
  }
  void TearDown() override {
    WorldTest::TearDown();
    // Closed while the profile is still in force, and after the world, whose components write
    // preferences.
    Preferences::Close();
    AppFolders::UseDesktopFolders();
  }
  // Opens its own store on the file, past the values Preferences holds in memory. -1 means the key
  // is not on disk.
  int OnDisk(const std::string& key) { return PreferenceStore(AppFolders::preferencesFile()).GetInt(key, -1); }
  TempFolder profile;
};

TEST_F(PreferencesInFramesTest, WritesOfAFrameAreCommittedTogetherAtItsEnd) {
  Preferences::SetInt("outside", 1);  // outside the frame loop: at once
  EXPECT_EQ(OnDisk("outside"), 1);
  SceneObject::Create("burst").AddComponent<Burst>();
  Step();
  EXPECT_EQ(Preferences::GetInt("k99"), 1);  // memory has it at once
  EXPECT_EQ(OnDisk("k99"), -1);              // the disk once the frame's writes are committed
  // Commits the burst of frame 1 without waiting for another frame.
  Preferences::Save();
  EXPECT_EQ(OnDisk("k0"), 1);
  EXPECT_EQ(OnDisk("k99"), 1);
  Step();
  Step();  // a call in a later frame commits what an earlier one wrote
  // Frame 3's first write committed frame 2's burst, so the disk has 2 while memory already has 3.
  EXPECT_EQ(OnDisk("k99"), 2);
  // Closing commits what is still waiting, here the burst of frame 3.
  Preferences::Close();
  EXPECT_EQ(OnDisk("k99"), 3);
}

}  // namespace
}  // namespace fs::testing
