#include <gtest/gtest.h>

#include <optional>

#include "platform/services/Permissions.h"

namespace fs {
namespace {

// Turns the callback into a return value. It works only if the answer comes during the request:
// the callback writes to a local, and an empty result means it has not run.
std::optional<PermissionAnswer> Ask(IPermissions& p, const std::string& name) {
  std::optional<PermissionAnswer> answer;
  p.RequestUserPermission(name, [&](PermissionAnswer a) { answer = a; });
  return answer;
}

TEST(DesktopPermissions, GrantsByDefault) {
  DesktopPermissions p;
  EXPECT_TRUE(p.HasUserAuthorizedPermission(Permission::Camera));
  EXPECT_EQ(Ask(p, Permission::ExternalStorageWrite), PermissionAnswer::Allowed);
}

TEST(DesktopPermissions, ASettingChoosesTheAnswers) {
  DesktopPermissionSettings s;
  // Short and full names both work, and a space after a comma is allowed.
  ASSERT_TRUE(ParsePermissionSetting("CAMERA=denied, WRITE_EXTERNAL_STORAGE=never,android.permission.VIBRATE=allowed", s));
  DesktopPermissions p(s);
  EXPECT_FALSE(p.HasUserAuthorizedPermission(Permission::Camera));
  EXPECT_EQ(Ask(p, Permission::Camera), PermissionAnswer::Denied);
  // Asking again did not wear the denial down.
  EXPECT_FALSE(p.HasUserAuthorizedPermission(Permission::Camera));
  EXPECT_EQ(Ask(p, Permission::ExternalStorageWrite), PermissionAnswer::DeniedAndNeverAsk);

  // "allowed" in the table: not granted until asked, then granted.
  EXPECT_FALSE(p.HasUserAuthorizedPermission("android.permission.VIBRATE"));
  EXPECT_EQ(Ask(p, "android.permission.VIBRATE"), PermissionAnswer::Allowed);
  EXPECT_TRUE(p.HasUserAuthorizedPermission("android.permission.VIBRATE"));

  // Revoked later, as from the system settings.
  p.SetAnswer("android.permission.VIBRATE", PermissionAnswer::Denied);
  EXPECT_FALSE(p.HasUserAuthorizedPermission("android.permission.VIBRATE"));
}

TEST(DesktopPermissions, BadSettingsAreRefusedWhole) {
  DesktopPermissionSettings s;
  // The last text starts with a valid entry, so an empty table shows that nothing is applied
  // before the whole text has parsed.
  for (const char* bad : {"CAMERA", "CAMERA=maybe", "=denied", "CAMERA=denied,STORAGE"}) {
    EXPECT_FALSE(ParsePermissionSetting(bad, s)) << bad;
    EXPECT_TRUE(s.answers.empty()) << bad;
  }
}

}  // namespace
}  // namespace fs
