/*
 * Checks that one profile folder admits one ProfileLock at a time, that a refused caller is told
 * the holder's process id, and that releasing the lock frees the profile.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/storage/AppFolders.h"
#include "platform/storage/ProfileLock.h"
#include "platform/storage/TempFolder.h"

namespace fs::testing {
namespace {

TEST(ProfileLockTest, OneHolderPerProfile) {
  TempFolder a, b;
  AppFolders::UseProfile(a.path());
  ProfileLock first, second, other;
  std::string why;
  ASSERT_EQ(first.Acquire(why), ProfileLock::Result::Held) << why;
  EXPECT_EQ(second.Acquire(why), ProfileLock::Result::InUse);
  EXPECT_EQ(why, "the profile is in use by another copy of the game (process " + std::to_string(::getpid()) + ")");
  AppFolders::UseProfile(b.path());
  EXPECT_EQ(other.Acquire(why), ProfileLock::Result::Held);  // another profile is free
  AppFolders::UseProfile(a.path());
  first.Release();
  EXPECT_EQ(second.Acquire(why), ProfileLock::Result::Held);
  // Switches away from the temp folders before a and b are destroyed and delete them.
  AppFolders::UseDesktopFolders();
}

}  // namespace
}  // namespace fs::testing
