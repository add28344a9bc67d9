/*
 * Checks how StorageNotice words, records and delivers storage failures. Its state is static and
 * shared between tests, so both of them begin with Reset().
 */
#include <gtest/gtest.h>

#include "platform/storage/StorageNotice.h"

namespace fs::testing {
namespace {

TEST(StorageNoticeTest, EachTextReachesTheListenersOnce) {
  StorageNotice::Reset();
  std::vector<std::string> heard;
  int token = StorageNotice::Subscribe([&](const std::string& t) { heard.push_back(t); });
  StorageNotice::CannotSave("disk full");
  StorageNotice::CannotSave("disk full");  // retried writes do not repeat it
  StorageNotice::Raise("other");
  StorageNotice::Unsubscribe(token);
  StorageNotice::Raise("after");
  EXPECT_EQ(heard, (std::vector<std::string>{"Progress cannot be saved: disk full", "other"}));
  // The record does not depend on listeners: "after" is kept though nobody heard it, while the
  // repeated "disk full" adds no entry.
  EXPECT_EQ(StorageNotice::raised().size(), 3u);
  StorageNotice::Reset();
  EXPECT_FALSE(StorageNotice::any());
}

TEST(StorageNoticeTest, ReasonsNameFilesWithoutTheirFolders) {
  StorageNotice::Reset();
  StorageNotice::CannotSave("cannot open '/home/me/.local/share/fieldstrip/store_journal.log': Read-only file system");
  StorageNotice::CannotSave("cannot replace 'a.json' and '/x/y/b.json': disk full");
  // Quoted paths are cut to their last part, so '/x/y/b.json' becomes 'b.json'; the text around
  // the quotes stays.
  EXPECT_EQ(StorageNotice::raised(),
            (std::vector<std::string>{"Progress cannot be saved: cannot open 'store_journal.log': Read-only file system",
                                      "Progress cannot be saved: cannot replace 'a.json' and 'b.json': disk full"}));
}

}  // namespace
}  // namespace fs::testing
