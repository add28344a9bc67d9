/*
 * Tests the SQLite-backed store on its own, without the Preferences layer above it. Values are
 * written through the typed setters and read back, often through a second store on the same file,
 * to show what really reached the disk. The rest covers type mismatches, deletion and files that
 * cannot be opened as a store.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/TempFolder.h"

namespace fs::testing {
namespace {

class PreferenceStoreTest : public ::testing::Test {
 protected:
  TempFolder dir;
  std::string file = dir / "prefs.sqlite";
};

TEST_F(PreferenceStoreTest, ValuesOfEachTypeSurviveReopening) {
  static constexpr char kBinary[] = "\0\xff'\"; DROP TABLE prefs; --";
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end. The 1 taken off is the closing zero the compiler adds.
  const std::string binary(kBinary, sizeof kBinary - 1);
  {
    PreferenceStore s(file);
    s.SetInt("Coins", 150);
    s.SetInt("min", std::numeric_limits<int>::min());
    s.SetFloat("sense", 0.35f);
    s.SetString("selected_gun", "12");
    s.SetString("bytes", binary);
    s.SetString("empty", "");
    s.SetString("'); DELETE FROM prefs; --", "key text is data too");
  }
  // The first store was closed with its block, so these values come from the file.
  PreferenceStore s(file);
  EXPECT_EQ(s.GetInt("Coins"), 150);
  EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(s.GetFloat("sense"), 0.35f);
  EXPECT_EQ(s.GetString("selected_gun"), "12");
  EXPECT_EQ(s.GetString("bytes"), binary);
  EXPECT_TRUE(s.HasKey("empty"));
  // A stored empty string is a value, so the default "def" is not used.
  EXPECT_EQ(s.GetString("empty", "def"), "");
  EXPECT_EQ(s.GetString("'); DELETE FROM prefs; --"), "key text is data too");
}

TEST_F(PreferenceStoreTest, ReadingWithAnotherTypeGivesTheDefault) {
  PreferenceStore s(file);
  s.SetInt("i", 5);
  s.SetFloat("f", 2.5f);
  // Text that looks like a number is still text: GetInt below gives -1, not 5.
  s.SetString("s", "5");
  EXPECT_EQ(s.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(s.GetString("i", "d"), "d");
  EXPECT_EQ(s.GetInt("f", -1), -1);
  EXPECT_EQ(s.GetString("f", "d"), "d");
  EXPECT_EQ(s.GetInt("s", -1), -1);
  EXPECT_EQ(s.GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(s.GetInt("absent", 9), 9);
  // Writing another type replaces the value and its type.
  s.SetFloat("i", 1.5f);
  EXPECT_EQ(s.GetInt("i", -1), -1);
  EXPECT_EQ(s.GetFloat("i"), 1.5f);
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
  PreferenceStore s(file);
  s.SetInt("a", 1);
  s.SetString("b", "x");
  EXPECT_TRUE(s.HasKey("a"));
  s.DeleteKey("a");
  // Deleting a key that is absent does nothing and does not throw.
  s.DeleteKey("never there");
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_TRUE(s.HasKey("b"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("b"));
  s.SetInt("a", 2);  // still usable afterwards
  // A second store reads the file while the first is still open, so SetInt must have committed
  // already.
  EXPECT_EQ(PreferenceStore(file).GetInt("a"), 2);
}

TEST_F(PreferenceStoreTest, AFileThatIsNotAStoreIsReported) {
  // The store does not create missing parent folders.
  EXPECT_THROW(PreferenceStore(dir / "missing/prefs.sqlite"), IOException);
  Files::WriteAllBytes(dir / "junk", std::string(4096, 'j'));
  EXPECT_THROW(PreferenceStore(dir / "junk"), IOException);
}

}  // namespace
}  // namespace fs::testing
