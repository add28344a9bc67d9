/*
 * Checks the key/value store that keeps one JSON object per line in numbered files, from number
 * text up to recovery after a crash. A write changes memory at once, the next frame commits it to
 * a journal, and a run of idle frames, a pause or Save carries it into the files. Loading goes the
 * other way: it collects the store files of the data folder, replays a journal left there and
 * writes the file list again. Tests that care when bytes reach the disk read with Slurp or Files,
 * because OnDisk shows a write with no frame in between. Damaged input is planted before Restart,
 * so that the load under test is the one that meets it.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "persistence/StoreJournal.h"
#include "persistence/StoreTest.h"
#include "platform/core/Errors.h"

namespace fs::testing {
namespace {

using DataManagerTest = StoreTest;

TEST_F(DataManagerTest, FirstWriteCreatesFileZeroAndTheFileList) {
  EXPECT_FALSE(Preferences::HasKey("file_path"));
  DataManager::SetInt("music", 1);
  EXPECT_EQ(OnDisk(File(0)), "{\"key\":\"music\",\"value\":\"1\"}\n");
  // The list is compared byte for byte, so the key's spelling "filePtahs" is part of the stored
  // format and has to match in reader and writer.
  EXPECT_EQ(Preferences::GetString("file_path"), "{\"filePtahs\":[\"" + File(0) + "\"]}");
  EXPECT_EQ(DataManager::instance().sceneObject().name(), "DataManager");
  EXPECT_EQ(DataManager::instance().sceneObject().scene(), &world.persistentScene());
  // The preference file is not among the data folder's files.
  EXPECT_EQ(Files::ListFiles(AppFolders::persistentDataPath()), std::vector<std::string>{File(0)});
}

TEST_F(DataManagerTest, ValuesSurviveARestart) {
  // Zero is stored on purpose: reading it back with a default of 1 tells a kept 0 from a key that
  // was lost.
  DataManager::SetInt("music", 0);
  DataManager::SetFloat("TchSns", 0.75f);
  DataManager::SetFloat("timescale", -1.0e-7f);
  DataManager::SetString("name", "quote \" slash \\ tab \t line \n ü");
  DataManager::SetInt("music", 0);  // same value: still a rewrite, still one line
  Restart();
  EXPECT_EQ(DataManager::GetInt("music", 1), 0);
  EXPECT_EQ(DataManager::GetFloat("TchSns", 1.0f), 0.75f);
  EXPECT_EQ(DataManager::GetFloat("timescale", 1.0f), -1.0e-7f);
  EXPECT_EQ(DataManager::GetString("name"), "quote \" slash \\ tab \t line \n ü");
  EXPECT_EQ(LinesOnDisk(File(0)),
            (std::vector<std::string>{Line("music", "0"), Line("TchSns", "0.75"), Line("timescale", "-1E-07"),
                                      R"({"key":"name","value":"quote \" slash \\ tab \t line \n ü"})"}));
}

// The default stands in only for a missing key. Once "x" holds "abc", GetInt with default 5 gives
// 0, so a caller cannot use the default to detect text that is not a number.
TEST_F(DataManagerTest, AbsentKeysGiveTheDefaultAndNonNumbersReadZero) {
  EXPECT_EQ(DataManager::GetInt("music", 1), 1);
  EXPECT_EQ(DataManager::GetFloat("timescale", 1.0f), 1.0f);
  EXPECT_EQ(DataManager::GetString("x", "def"), "def");
  EXPECT_FALSE(DataManager::HasKey("x"));
  DataManager::SetString("x", "abc");
  EXPECT_TRUE(DataManager::HasKey("x"));
  EXPECT_EQ(DataManager::GetInt("x", 5), 0);
  EXPECT_EQ(DataManager::GetFloat("x", 5.0f), 0.0f);
  EXPECT_EQ(DataManager::GetString("x", "def"), "abc");
}

// Spaces around the number and one leading sign are accepted; a fraction, trailing letters or a
// second sign are not. 2147483647 is the largest int, so 2147483648 has to fail rather than wrap.
TEST(DataManagerText, IntsParseWithTheUsualRules) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"0", true, 0},        {"-12", true, -12},          {"+7", true, 7},      {" 42 ", true, 42},
               {"", false, 0},        {"abc", false, 0},           {"1.5", false, 0},    {"12abc", false, 0},
               {"+-1", false, 0},     {"2147483647", true, 2147483647}, {"2147483648", false, 0},
               {"-2147483648", true, std::numeric_limits<int>::min()}};
  for (const auto& c : cases) {
    // No case expects -99, so a parse that reports success without storing a result is caught.
    // What the output holds after a failure is deliberately not checked.
    int v = -99;
    EXPECT_EQ(DataManager::TryParseInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(DataManager::IntToText(-305), "-305");
}

TEST(DataManagerText, FloatsUseTheShortestInvariantTextAndReadBackExactly) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0.0f, "0"},           {1.0f, "1"},         {0.5f, "0.5"},     {-2.25f, "-2.25"},
               {0.1f, "0.1"},         {100.0f, "100"},     {0.0001f, "0.0001"}, {1e-5f, "1E-05"},
               {1.5e15f, "1.5E+15"},  {123456.7f, "123456.7"}, {-0.0f, "-0"}};
  for (const auto& c : cases) {
    // The text form is pinned because it ends up in the files: 0.0001 stays plain while 1e-5
    // becomes "1E-05", with a signed exponent of at least two digits.
    EXPECT_EQ(DataManager::FloatToText(c.value), c.text);
    float back = 7;
    ASSERT_TRUE(DataManager::TryParseFloat(c.text, back)) << c.text;
    // This comparison treats 0 and -0 as equal, so the sign of negative zero is guarded only by
    // the text check above.
    EXPECT_EQ(back, c.value) << c.text;
  }
  // The ends of the float range and values with no short decimal form, such as 1/3, must come back
  // bit-exact, or a setting would drift a little with each save and load.
  for (float f : {std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                  std::numeric_limits<float>::min(), 3.4028e20f, 1.0f / 3.0f, -7.0e-30f}) {
    float back = 0;
    ASSERT_TRUE(DataManager::TryParseFloat(DataManager::FloatToText(f), back)) << DataManager::FloatToText(f);
    EXPECT_EQ(back, f);
  }
  float v = 0;
  EXPECT_TRUE(DataManager::TryParseFloat(" 2.5 ", v));
  EXPECT_EQ(v, 2.5f);
  // Only the full word is read as infinity; "inf" is among the refused texts below.
  EXPECT_TRUE(DataManager::TryParseFloat("Infinity", v));
  EXPECT_TRUE(std::isinf(v));
  // NaN compares unequal to itself, so the round trip is checked with isnan instead of EXPECT_EQ.
  EXPECT_TRUE(DataManager::TryParseFloat(DataManager::FloatToText(std::nanf("")), v));
  EXPECT_TRUE(std::isnan(v));
  // "1,5" guards against a decimal comma from the locale, and "1e99" is beyond the largest float
  // (about 3.4e38), so it must fail instead of turning into infinity.
  for (const char* bad : {"", "abc", "1,5", "0x10", "inf", "1e99", "--1"})
    EXPECT_FALSE(DataManager::TryParseFloat(bad, v)) << bad;
}

TEST_F(DataManagerTest, TheFirstOfDuplicateLinesWinsAndTheOthersStay) {
  Spit(File(0), Line("a", "first") + "\n" + Line("b", "1") + "\n" + Line("a", "second") + "\n");
  Spit(File(2), Line("k", "from 2") + "\n");
  // The list names the files as 0, 2, 10, but loading sorts the paths as text: "data_10" comes
  // before "data_2" since '1' sorts before '2'. "from 10" is therefore met first and wins.
  Spit(File(10), Line("k", "from 10") + "\n");
  Preferences::SetString("file_path", ListJson({File(0), File(2), File(10)}));
  Restart();
  EXPECT_EQ(DataManager::GetString("a"), "first");
  EXPECT_EQ(DataManager::GetString("k"), "from 10");  // paths are taken in text order: 10 before 2
  DataManager::SetString("a", "new");
  EXPECT_EQ(LinesOnDisk(File(0)),
            (std::vector<std::string>{Line("a", "new"), Line("b", "1"), Line("a", "second")}));
}

TEST_F(DataManagerTest, LinesThatDoNotDecodeAreSkippedAndKept) {
  // The seven middle lines each fail in their own way: empty, cut short, not JSON, a key that is
  // no string, no key, an array instead of an object, and a byte that is not UTF-8.
  const std::vector<std::string> lines{
      Line("a", "1"), "", R"({"key":"b","val)", "not json", R"({"key":1,"value":"x"})", R"({"value":"x"})",
      R"(["key","value"])", "{\"key\":\"bad\xff\",\"value\":\"x\"}", Line("c", "3")};
  Spit(File(0), [&] {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }());
  Spit(File(1), Line("d", "4") + "\n");
  Preferences::SetString("file_path", ListJson({File(0), File(1)}));
  Restart();
  EXPECT_EQ(DataManager::GetInt("a"), 1);
  EXPECT_EQ(DataManager::GetInt("c"), 3);  // after the bad lines
  EXPECT_EQ(DataManager::GetInt("d"), 4);  // and in the next file
  EXPECT_FALSE(DataManager::HasKey("b"));
  // Skipped lines still count. "c" is the ninth line, so its index is 8; counting only decoded
  // lines would give 1, and the update below would overwrite the empty line.
  EXPECT_EQ(DataManager::instance().find("c")->lineNo, 8);

  DataManager::SetInt("c", 30);
  DataManager::SetInt("e", 5);  // appended to file 0, which has room
  std::vector<std::string> expected = lines;
  expected.back() = Line("c", "30");
  expected.push_back(Line("e", "5"));
  EXPECT_EQ(LinesOnDisk(File(0)), expected);
}

TEST_F(DataManagerTest, DeleteShiftsTheLinesAfterItAndLaterUpdatesHitTheRightLine) {
  for (const char* k : {"a", "b", "c", "d"}) DataManager::SetString(k, k);
  DataManager::DeleteKey("b");
  // Deleting an unknown key must change nothing: no line removed and no index shifted.
  DataManager::DeleteKey("never there");
  EXPECT_FALSE(DataManager::HasKey("b"));
  EXPECT_EQ(DataManager::instance().find("c")->lineNo, 1);
  EXPECT_EQ(DataManager::instance().find("d")->lineNo, 2);
  DataManager::SetString("d", "D");
  DataManager::SetString("a", "A");
  const std::vector<std::string> expected{Line("a", "A"), Line("c", "c"), Line("d", "D")};
  EXPECT_EQ(LinesOnDisk(File(0)), expected);
  Restart();
  EXPECT_EQ(LinesOnDisk(File(0)), expected);
  EXPECT_EQ(DataManager::GetString("d"), "D");
}

TEST_F(DataManagerTest, DeletingAKeyRemovesItsDuplicateLinesToo) {
  Spit(File(0), Line("a", "1") + "\n" + Line("x", "x") + "\n" + Line("a", "stale") + "\n" + Line("y", "y") + "\n");
  Preferences::SetString("file_path", ListJson({File(0)}));
  Restart();
  DataManager::DeleteKey("a");
  EXPECT_EQ(LinesOnDisk(File(0)), (std::vector<std::string>{Line("x", "x"), Line("y", "y")}));
  EXPECT_EQ(DataManager::instance().find("y")->lineNo, 1);
  Restart();
  EXPECT_FALSE(DataManager::HasKey("a"));  // the stale value does not come back
}

// Builds the text of a store file filled to its line limit, with keys k0 to k9999. It writes
// nothing itself; each test chooses which file gets the text and what the list says.
class FullFileTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    std::string bytes;
    for (int i = 0; i < DataManager::maxLinePerFile; ++i) bytes += Line("k" + std::to_string(i), "v") + "\n";
    full = bytes;
  }
  std::string full;
};

TEST_F(FullFileTest, TheKeyAfterTenThousandGoesToANewFile) {
  Spit(File(0), full);
  Preferences::SetString("file_path", ListJson({File(0)}));
  Restart();
  // File 0 already has 10000 lines, so the new key cannot be appended there and opens file 1,
  // which must also enter the list.
  DataManager::SetString("new", "n");
  EXPECT_EQ(OnDisk(File(1)), Line("new", "n") + "\n");
  EXPECT_EQ(Preferences::GetString("file_path"), ListJson({File(0), File(1)}));
  DataManager::SetString("k9999", "updated");  // keys of the full file still go to it
  std::vector<std::string> lines = LinesOnDisk(File(0));
  ASSERT_EQ(lines.size(), 10000u);
  EXPECT_EQ(lines[9999], Line("k9999", "updated"));
  EXPECT_EQ(OnDisk(File(1)), Line("new", "n") + "\n");
  DataManager::DeleteKey("k0");  // now file 0 has room again
  // Room is looked for from the first file again: file 0 is down to 9999 lines, so "newer" goes
  // there although file 1 was the last one opened.
  DataManager::SetString("newer", "m");
  EXPECT_EQ(LinesOnDisk(File(0)).back(), Line("newer", "m"));
}

// Two files have pending changes, and the work is spread so that one frame pays for one rewrite.
// No file list is set here, so file 0 is found through the folder.
TEST_F(FullFileTest, BetweenFramesOneFileIsRewrittenPerFrame) {
  Spit(File(0), full);
  Restart();
  DataManager::SetString("new", "n");      // starts file 1
  DataManager::SetString("k1", "changed");  // and file 0 changes too
  const std::string journal = AppFolders::persistentDataPath() + "/" + StoreJournal::kFileName;
  Step(DataManager::applyAfterIdleFrames);
  bool file0 = Files::ReadAllLines(File(0))[1] == Line("k1", "changed"), file1 = Files::Exists(File(1));
  // Exactly one of the two is done, whichever comes first; the order is left open.
  EXPECT_NE(file0, file1) << "one file in the first frame after writes paused";
  // The journal has to outlive the first rewrite, since it still holds the only copy on disk of
  // the other file's change. It may go only after the last file is written.
  EXPECT_TRUE(Files::Exists(journal));
  Step();
  EXPECT_EQ(Files::ReadAllLines(File(0))[1], Line("k1", "changed"));
  EXPECT_EQ(Slurp(File(1)), Line("new", "n") + "\n");
  EXPECT_FALSE(Files::Exists(journal));
}

TEST_F(FullFileTest, AMissingListedFileLeavesItsNameFreeWithoutTakingAnotherFile) {
  // File 0 is gone and file 1 is full: the count (1) names file 1, so the first free name is used.
  Spit(File(1), full);
  Preferences::SetString("file_path", ListJson({File(0), File(1)}));
  Restart();
  DataManager::SetString("new", "n");
  EXPECT_EQ(OnDisk(File(0)), Line("new", "n") + "\n");
  EXPECT_EQ(OnDisk(File(1)), full);
  // Loading dropped the missing file 0 from the list, and the new file is added at the end rather
  // than sorted in, which gives 1 before 0.
  EXPECT_EQ(Preferences::GetString("file_path"), ListJson({File(1), File(0)}));
  Restart();
  EXPECT_EQ(DataManager::GetString("new"), "n");
  EXPECT_EQ(DataManager::GetString("k5"), "v");
}

// The file list lost with every preference (or a damaged preference store) once made the next
// write replace file 0 with a one-line file: every setting was gone.
TEST_F(DataManagerTest, ALostFileListIsMadeAgainFromTheDataFolder) {
  DataManager::SetString("a", "1");
  DataManager::SetString("b", "2");
  Restart();
  Preferences::DeleteAll();  // the list goes with every preference
  Restart();
  EXPECT_EQ(DataManager::GetString("a"), "1");
  EXPECT_EQ(DataManager::GetString("b"), "2");
  EXPECT_EQ(Preferences::GetString("file_path"), ListJson({File(0)}));
  // Landing on the third line shows that the recovered file was really loaded, with its two lines
  // counted, and not just named in the new list.
  DataManager::SetString("c", "3");
  EXPECT_EQ(LinesOnDisk(File(0)), (std::vector<std::string>{Line("a", "1"), Line("b", "2"), Line("c", "3")}));
}

// A profile moved or restored elsewhere: every listed path points to the old place.
TEST_F(DataManagerTest, AMovedProfileKeepsItsFiles) {
  Spit(File(0), Line("music", "0") + "\n");
  Spit(File(1), Line("smoke", "0") + "\n");
  // Neither listed path exists, so the files can only come from the present data folder. The list
  // is then rewritten with the current paths.
  Preferences::SetString("file_path", ListJson({"/old/home/data/data_0_file.json", "/old/home/data/data_1_file.json"}));
  Restart();
  EXPECT_EQ(DataManager::GetInt("music", 1), 0);
  EXPECT_EQ(DataManager::GetInt("smoke", 1), 0);
  EXPECT_EQ(Preferences::GetString("file_path"), ListJson({File(0), File(1)}));
  DataManager::SetInt("vibration", 1);
  EXPECT_EQ(OnDisk(File(0)), Line("music", "0") + "\n" + Line("vibration", "1") + "\n");
  EXPECT_EQ(OnDisk(File(1)), Line("smoke", "0") + "\n");
}

// A list that leaves out a file of the folder (written by an older copy, or restored from a backup).
TEST_F(DataManagerTest, FilesTheListLeavesOutAreLoadedToo) {
  Spit(File(0), Line("a", "1") + "\n");
  Spit(File(1), Line("b", "2") + "\n");
  Preferences::SetString("file_path", ListJson({File(1)}));
  Restart();
  EXPECT_EQ(DataManager::GetString("a"), "1");
  EXPECT_EQ(DataManager::GetString("b"), "2");
  EXPECT_EQ(DataManager::instance().filePaths(), (std::vector<std::string>{File(0), File(1)}));
}

TEST_F(DataManagerTest, ListedFilesOutsideTheDataFolderAreIgnored) {
  // The outside file has the same base name as a genuine store file, so a check of the name alone
  // would accept it. The ".bak" entry is the reverse case: right folder, wrong name.
  const std::string outside = profile / "elsewhere/data_0_file.json";
  Spit(outside, Line("a", "1") + "\n");
  Spit(File(3) + ".bak", Line("a", "1") + "\n");
  Preferences::SetString("file_path", ListJson({outside, File(3) + ".bak"}));
  Restart();
  EXPECT_FALSE(DataManager::HasKey("a"));
  DataManager::SetString("b", "2");
  EXPECT_EQ(OnDisk(outside), Line("a", "1") + "\n");
  EXPECT_EQ(DataManager::instance().filePaths(), std::vector<std::string>{File(0)});
}

// Each list is tried twice: with an empty folder it must yield no paths, and with file 0 present
// it must not keep that file from loading.
TEST_F(DataManagerTest, BrokenFileListsNeverHideTheFolderFiles) {
  for (const char* list : {"", "not json", "{\"filePtahs\":7}", "{\"other\":[]}", "[1,2]",
                           "{\"filePtahs\":[3,null]}", "{\"filePtahs\":[\"\xff\"]}", "\xEF\xBB\xBF{}",
                           "{\"filePtahs\":[1e999999]}", "{\"filePtahs\":[\"/x\"", "[[[[[[[[[[[[[[[[[[[[[[[["}) {
    // Removes the file planted by the previous round, so that this round starts with an empty
    // folder.
    Files::Delete(File(0));
    Preferences::SetString("file_path", list);
    Restart();
    EXPECT_TRUE(DataManager::instance().filePaths().empty()) << list;
    Spit(File(0), Line("a", "1") + "\n");
    // Set again because the load just before may have replaced the broken list with a fresh one.
    Preferences::SetString("file_path", list);
    Restart();
    EXPECT_EQ(DataManager::GetString("a"), "1") << list;
  }
  // Nesting this deep would exhaust the stack of a parser that recurses once per bracket. File 0
  // is still there from the last round.
  std::string deep(100000, '[');
  Preferences::SetString("file_path", deep);
  Restart();
  EXPECT_EQ(DataManager::GetString("a"), "1");
}

TEST_F(DataManagerTest, DeleteAllRemovesEveryDataFileButNoPreference) {
  DataManager::SetString("a", "1");
  Spit(AppFolders::persistentDataPath() + "/screenshot.png", "png");
  Preferences::SetInt("Coins", 40);
  DataManager::DeleteAll();
  EXPECT_FALSE(DataManager::HasKey("a"));
  // The folder is emptied completely, including the screenshot that the store did not write; only
  // the preferences are spared.
  EXPECT_TRUE(Files::ListFiles(AppFolders::persistentDataPath()).empty());
  EXPECT_EQ(Preferences::GetInt("Coins"), 40);
  DataManager::SetString("b", "2");
  EXPECT_EQ(OnDisk(File(0)), Line("b", "2") + "\n");
  Restart();
  EXPECT_FALSE(DataManager::HasKey("a"));
  EXPECT_EQ(DataManager::GetString("b"), "2");
}

TEST_F(DataManagerTest, AFailedWriteStaysInMemoryIsNoticedAndRetried) {
  DataManager::SetString("a", "1");
  DataManager::Save();
  // A folder in the file's place makes every rewrite of file 0 fail.
  Files::Delete(File(0));
  // Memory must keep the new values while the rewrite fails, and the failure must be reported. The
  // folder itself must not be removed to make way.
  std::filesystem::create_directory(File(0));
  DataManager::SetString("a", "2");
  DataManager::SetString("new", "x");
  DataManager::Save();
  EXPECT_EQ(DataManager::GetString("a"), "2");
  EXPECT_EQ(DataManager::GetString("new"), "x");
  EXPECT_TRUE(Noticed("Progress cannot be saved: ")) << ::testing::PrintToString(StorageNotice::raised());
  EXPECT_TRUE(std::filesystem::is_directory(File(0)));
  // Tried again between frames once the obstacle is gone.
  std::filesystem::remove(File(0));
  // The extra 70 frames leave time for the store's wait between a failure and its next attempt, on
  // top of the idle frames.
  Step(DataManager::applyAfterIdleFrames + 70);
  EXPECT_EQ(Files::ReadAllLines(File(0)), (std::vector<std::string>{Line("a", "2"), Line("new", "x")}));
}

TEST_F(DataManagerTest, ACommitThatFailsIsRetriedAndTheValueOutlivesTheRun) {
  DataManager::SetString("a", "1");
  DataManager::Save();
  // The journal cannot be made while a folder has its name.
  std::filesystem::create_directory(AppFolders::persistentDataPath() + "/" + StoreJournal::kFileName);
  DataManager::SetString("a", "2");
  Step();
  EXPECT_TRUE(Noticed("Progress cannot be saved: "));
  EXPECT_EQ(DataManager::GetString("a"), "2");
  std::filesystem::remove(AppFolders::persistentDataPath() + "/" + StoreJournal::kFileName);
  Step(70);  // the retry commits it
  // Dropping the store and closing the preferences forces the next GetString to make a new store
  // and load from disk, so the value cannot come from memory.
  DestroyImmediate(&DataManager::instance().sceneObject());
  Preferences::Close();
  EXPECT_EQ(DataManager::GetString("a"), "2");
}

// A full disk, made as a small file system over the data folder in a mount namespace of this
// process's own (skipped where that is not allowed).
TEST_F(DataManagerTest, AFullDiskKeepsTheValueUntilThereIsRoomAgain) {
  const std::string data = AppFolders::persistentDataPath();
  // The private remount comes before the tmpfs mount so that the small file system does not spread
  // to the rest of the machine. If any of the three calls is refused, the test is skipped.
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "no small file system can be mounted here";
  // Declared only once the mount has succeeded, and a destructor because a failed ASSERT returns
  // early. MNT_DETACH lets the unmount go ahead even while something in the folder is still open.
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{data};
  DataManager::SetString("a", "1");
  DataManager::Save();
  ASSERT_EQ(Slurp(File(0)), Line("a", "1") + "\n") << ::testing::PrintToString(StorageNotice::raised());
  {
    // The flush in the loop condition makes a full disk show up at once instead of staying in the
    // stream's buffer. The inner scope closes the file, since deleting it while open would not
    // free its space.
    std::ofstream fill(data + "/fill.bin", std::ios::binary);
    std::string block(4096, 'f');
    while (fill.write(block.data(), block.size()) && fill.flush()) {
    }
  }
  // Filling stopped when another 4096 bytes would not fit, so a value of 20000 bytes cannot be
  // committed.
  const std::string big(20000, 'b');
  DataManager::SetString("a", big);
  Step();
  EXPECT_TRUE(Noticed("No space left on device")) << ::testing::PrintToString(StorageNotice::raised());
  EXPECT_EQ(DataManager::GetString("a"), big);
  EXPECT_EQ(Slurp(File(0)), Line("a", "1") + "\n");  // nothing on disk made worse
  Files::Delete(data + "/fill.bin");
  Step(DataManager::applyAfterIdleFrames + 70);
  EXPECT_EQ(Slurp(File(0)), Line("a", big) + "\n");
}

TEST_F(DataManagerTest, AStoreFileThatCannotBeReadIsNeverWritten) {
  std::filesystem::create_directories(AppFolders::persistentDataPath());
  // The link can be opened, but reading from its start fails, which differs from a missing or an
  // empty file. Treating it as empty would let the next write replace contents that were never
  // seen.
  std::filesystem::create_symlink("/proc/self/mem", File(0));  // a file whose reads fail
  Preferences::SetString("file_path", ListJson({File(0)}));
  DataManager::SetString("a", "1");  // the game plays on
  EXPECT_EQ(DataManager::GetString("a"), "1");
  EXPECT_TRUE(DataManager::instance().memoryOnly());
  EXPECT_TRUE(Noticed("Progress cannot be saved: "));
  DataManager::Save();
  Step(DataManager::applyAfterIdleFrames + 1);
  // A rewrite that renames a new file into place would turn the link into a plain file. The
  // listing below also rules out a journal or a second store file.
  EXPECT_TRUE(std::filesystem::is_symlink(File(0)));
  EXPECT_EQ(Files::ListFiles(AppFolders::persistentDataPath()), std::vector<std::string>{File(0)});
}

TEST_F(DataManagerTest, ANameTakenByAnythingElseIsNeverWrittenOver) {
  // A directory is not loaded as a store file, yet it still makes the name count as taken, so the
  // first write moves on to file 1.
  std::filesystem::create_directories(File(0));  // not a store file, yet not ours to replace
  DataManager::SetString("a", "1");
  EXPECT_EQ(OnDisk(File(1)), Line("a", "1") + "\n");
  EXPECT_TRUE(std::filesystem::is_directory(File(0)));
}

TEST_F(DataManagerTest, TextThatIsNotUtf8IsRefused) {
  // Loading skips lines that are not valid UTF-8, so accepting such text would lose it at the next
  // start. Key and value are both checked: "\xc3" opens a two-byte character that never ends.
  EXPECT_THROW(DataManager::SetString("k", "\xff\xfe"), ArgumentException);
  EXPECT_THROW(DataManager::SetString("\xc3", "v"), ArgumentException);
  EXPECT_FALSE(DataManager::HasKey("k"));
  EXPECT_FALSE(Files::Exists(File(0)));
}

TEST_F(DataManagerTest, OneStoreOnly) {
  DataManager& live = DataManager::instance();
  EXPECT_EQ(&DataManager::instance(), &live);
  SceneObject& placed = SceneObject::Create("placed");
  placed.AddComponent<DataManager>();
  // The second store's object is expected to be destroyed, so it is watched through a Ref that
  // turns false; the plain reference must not be used after the Step.
  Ref<SceneObject> placedRef = &placed;
  Step();
  EXPECT_FALSE(placedRef);
  EXPECT_EQ(&DataManager::instance(), &live);
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

// Outside text in a store file never stops loading: each bad line is skipped and kept, the good
// lines around it load.
TEST_F(DataManagerTest, AnyLineLoadsWithoutAbort) {
  // Covers numbers too large for a double, broken UTF-8, a lone surrogate, cut-off objects and
  // nesting deep enough to overflow a recursive parser. The last entry is given a length because a
  // plain C string would end at its NUL byte.
  const std::vector<std::string> bad{
      R"({"key":"n","value":1e99999})",
      R"({"key":"m","value":-1e400})",
      R"({"key":"big","value":123456789012345678901234567890123456789012345678901234567890})",
      "{\"key\":\"u\",\"value\":\"\xc3\x28\"}",
      "{\"key\":\"s\xed\xa0\x80\",\"value\":\"x\"}",
      R"({"key":"esc","value":"\ud800"})",
      R"({"key":"t","value":"v)",
      R"({"key":"t2",)",
      "{\"key\":" + std::string(100000, '[') + "\"x\"" + std::string(100000, ']') + ",\"value\":\"v\"}",
      std::string(100000, '{'),
      "\xEF\xBB\xBF",
      std::string("{\"key\":\"nul\0\",\"value\":\"x\"}", 27),
  };
  std::string bytes = "\xEF\xBB\xBF" + Line("first", "1") + "\n";  // an editor's byte-order mark
  // Every bad line is followed by a good one, so a failure shows which line stopped the loading.
  // The index comes from the element's address, which works because l refers into the vector
  // itself.
  for (const auto& l : bad) bytes += l + "\n" + Line("after" + std::to_string(&l - bad.data()), "ok") + "\n";
  bytes += R"({"key":"last","value":"tru)";  // cut short, no line break
  Spit(File(0), bytes);
  Restart();
  EXPECT_EQ(DataManager::GetString("first"), "1");
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(DataManager::GetString("after" + std::to_string(i)), "ok") << i;
  for (const char* k : {"n", "m", "big", "u", "esc", "t", "t2", "last"}) EXPECT_FALSE(DataManager::HasKey(k)) << k;
  DataManager::SetString("after0", "updated");
  std::vector<std::string> lines = LinesOnDisk(File(0));
  ASSERT_EQ(lines.size(), 2 + 2 * bad.size());
  EXPECT_EQ(lines[1], bad[0]);
  EXPECT_EQ(lines[2], Line("after0", "updated"));
  EXPECT_EQ(lines.back(), R"({"key":"last","value":"tru)");
}

TEST_F(DataManagerTest, AJournalLeftByACrashIsReplayedOnLoadAndATornBatchIsNot) {
  Spit(File(0), Line("a", "1") + "\n" + Line("b", "2") + "\n");
  {
    StoreJournal j;
    j.Resume(AppFolders::persistentDataPath() + "/" + StoreJournal::kFileName, 0);
    j.Put("data_0_file.json", 0, Line("a", "10"));
    j.NewFile("data_1_file.json");
    j.Add("data_1_file.json", Line("c", "3"));
    std::string error;
    ASSERT_TRUE(j.Commit(error)) << error;
    j.Del("data_0_file.json", 1);
    ASSERT_TRUE(j.Commit(error)) << error;
  }
  // A batch the crash cut short (no end line), in the space reserved ahead.
  std::string journal = Slurp(AppFolders::persistentDataPath() + "/" + StoreJournal::kFileName);
  // The reserved space is filled with NUL bytes, so the first one marks where the committed
  // records end. Inserting there puts the torn record exactly where the next batch would have
  // begun.
  size_t end = journal.find_first_of('\0');
  ASSERT_NE(end, std::string::npos);
  journal.replace(end, 0, "P data_0_file.json 0 " + Line("a", "torn") + "\n");
  Spit(AppFolders::persistentDataPath() + "/" + StoreJournal::kFileName, journal);
  Restart();
  EXPECT_EQ(DataManager::GetString("a"), "10");
  EXPECT_FALSE(DataManager::HasKey("b"));
  EXPECT_EQ(DataManager::GetString("c"), "3");
  // Loading applied it: the files hold the state, and the journal is gone.
  EXPECT_EQ(Slurp(File(0)), Line("a", "10") + "\n");
  EXPECT_EQ(Slurp(File(1)), Line("c", "3") + "\n");
  EXPECT_EQ(Files::ListFiles(AppFolders::persistentDataPath()), (std::vector<std::string>{File(0), File(1)}));
  EXPECT_EQ(Preferences::GetString("file_path"), ListJson({File(0), File(1)}));
}

TEST_F(DataManagerTest, AJournalThatDoesNotFitTheFilesIsKeptAside) {
  Spit(File(0), Line("a", "1") + "\n");
  const std::string journal = AppFolders::persistentDataPath() + "/" + StoreJournal::kFileName;
  {
    StoreJournal j;
    j.Resume(journal, 0);
    j.Put("data_0_file.json", 0, Line("a", "2"));
    // File 0 has a single line, so index 5 does not exist. The record before it in the same batch
    // does fit and is still applied.
    j.Put("data_0_file.json", 5, Line("b", "2"));  // the file was cut short behind the store's back
    std::string error;
    ASSERT_TRUE(j.Commit(error)) << error;
  }
  // Taken before Restart, because loading moves the journal away under another name.
  const std::string bytes = Slurp(journal);
  Restart();
  EXPECT_EQ(DataManager::GetString("a"), "2");  // what fitted
  EXPECT_TRUE(Noticed("Some recent changes could not be restored; they are kept in store_journal.log.unreplayed-"));
  std::vector<std::string> aside;
  for (const auto& f : Files::ListFiles(AppFolders::persistentDataPath()))
    if (f.find(".unreplayed-") != std::string::npos) aside.push_back(f);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Slurp(aside[0]), bytes);
  DataManager::SetString("c", "3");
  EXPECT_EQ(OnDisk(File(0)), Line("a", "2") + "\n" + Line("c", "3") + "\n");
  // New writes go through a new journal, and neither committing nor applying it may touch the copy
  // kept aside.
  EXPECT_EQ(Slurp(aside[0]), bytes);
}

TEST_F(DataManagerTest, WritesOfAFrameAreCommittedTogetherAndAppliedOnceWritesPause) {
  DataManager::SetString("a", "1");
  Step();
  const std::string journal = AppFolders::persistentDataPath() + "/" + StoreJournal::kFileName;
  EXPECT_TRUE(Files::Exists(journal));
  EXPECT_FALSE(Files::Exists(File(0)));  // not rewritten on the frame of the write
  // A hundred writes to one key within a frame must leave a single line with the last value, 99.
  for (int i = 0; i < 100; ++i) DataManager::SetInt("k", i);
  Step();
  Step(DataManager::applyAfterIdleFrames);
  EXPECT_FALSE(Files::Exists(journal));
  EXPECT_EQ(Slurp(File(0)), Line("a", "1") + "\n" + Line("k", "99") + "\n");
  // Pausing the app applies at once.
  DataManager::SetString("a", "2");
  Step();
  // No idle frames pass here: the app may not run again after a pause, so the files are brought up
  // to date immediately.
  world.SendApplicationPause(true);
  EXPECT_EQ(Slurp(File(0)), Line("a", "2") + "\n" + Line("k", "99") + "\n");
}

}  // namespace
}  // namespace fs::testing
