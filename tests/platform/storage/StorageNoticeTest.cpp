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
  EXPECT_EQ(StorageNotice::raised().size(), 3u);
  StorageNotice::Reset();
  EXPECT_FALSE(StorageNotice::any());
}

}  // namespace
}  // namespace fs::testing
