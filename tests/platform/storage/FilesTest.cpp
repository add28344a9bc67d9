/*
 * Pins down the file helpers that the storage code builds on: line splitting, whole-file rewrites,
 * and the basic create, list and delete calls. Each test works in its own temporary folder,
 * writing through one helper and checking the bytes or the folder's contents through another.
 * Failures are expected as IOException, with the files already there untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/storage/Files.h"
#include "platform/storage/TempFolder.h"

namespace fs::testing {
namespace {

// A newline ends a line rather than separating two, so "\n" is one empty line while an empty file
// has none.
TEST(FilesTest, ReadAllLinesSplitsAtLineBreaksOnly) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\nb\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},  // a torn last line is still read
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\nb\rc\n", {"a\r", "b\rc"}},  // '\r' stays, so a rewrite keeps the bytes
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  // Each case overwrites the same file, so nothing of a longer earlier case may remain.
  TempFolder dir;
  for (const auto& c : cases) {
    Spit(dir / "f", c.bytes);
    EXPECT_EQ(Files::ReadAllLines(dir / "f"), c.lines) << "bytes: " << c.bytes;
  }
}

TEST(FilesTest, WriteAllLinesEndsEveryLineAndReadsBackTheSame) {
  TempFolder dir;
  // Holds an empty line and a lone '\r', both of which must survive the round trip.
  std::vector<std::string> lines{"{\"key\":\"music\",\"value\":\"1\"}", "", "a\rb", "last"};
  Files::WriteAllLines(dir / "f", lines);
  EXPECT_EQ(Slurp(dir / "f"), "{\"key\":\"music\",\"value\":\"1\"}\n\na\rb\nlast\n");
  EXPECT_EQ(Files::ReadAllLines(dir / "f"), lines);
  Files::WriteAllLines(dir / "f", {});
  // No lines means no bytes, not a single newline.
  EXPECT_EQ(Slurp(dir / "f"), "");
}

TEST(FilesTest, RewriteReplacesTheFileAndLeavesNoTemporaryFiles) {
  TempFolder dir;
  Files::WriteAllBytes(dir / "f", "old contents");
  Files::WriteAllBytes(dir / "f", "new");
  EXPECT_EQ(Files::ReadAllBytes(dir / "f"), "new");
  // The listing would also show a temporary file left by either write.
  EXPECT_EQ(Files::ListFiles(dir.path()), std::vector<std::string>{dir / "f"});
}

TEST(FilesTest, FailedRewriteRaisesAndLeavesTheFolderAsItWas) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "taken");  // a folder where the file should go
  Files::WriteAllBytes(dir / "keep", "kept");
  EXPECT_THROW(Files::WriteAllBytes(dir / "taken", "x"), IOException);
  // A missing parent folder is an error; it is not created on the way.
  EXPECT_THROW(Files::WriteAllLines(dir / "missing/f", {"x"}), IOException);
  // ListFiles leaves out folders, so "taken" is absent though it still exists.
  EXPECT_EQ(Files::ListFiles(dir.path()), std::vector<std::string>{dir / "keep"});
  EXPECT_EQ(Files::ReadAllBytes(dir / "keep"), "kept");
}

TEST(FilesTest, CreateExistsDeleteAndList) {
  TempFolder dir;
  EXPECT_FALSE(Files::Exists(dir / "a"));
  Files::Create(dir / "a");
  EXPECT_TRUE(Files::Exists(dir / "a"));
  EXPECT_EQ(Files::ReadAllBytes(dir / "a"), "");
  Files::WriteAllBytes(dir / "a", "data");
  Files::Create(dir / "a");  // an existing file is not emptied
  EXPECT_EQ(Files::ReadAllBytes(dir / "a"), "data");

  Files::WriteAllBytes(dir / "b", "");
  std::filesystem::create_directory(dir / "sub");
  // Exists answers for files only; a folder of that name does not count.
  EXPECT_FALSE(Files::Exists(dir / "sub"));
  EXPECT_EQ(Files::ListFiles(dir.path()), (std::vector<std::string>{dir / "a", dir / "b"}));

  Files::Delete(dir / "a");
  Files::Delete(dir / "a");  // already gone: fine
  EXPECT_FALSE(Files::Exists(dir / "a"));
  // Listing a folder that is not there gives an empty list, whereas reading a missing file throws.
  EXPECT_TRUE(Files::ListFiles(dir / "nowhere").empty());
  EXPECT_THROW(Files::ReadAllBytes(dir / "a"), IOException);
  EXPECT_THROW(Files::ReadAllLines(dir / "a"), IOException);
}

}  // namespace
}  // namespace fs::testing
