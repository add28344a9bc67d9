/*
 * Combines the device's permission state with answers stored in preferences, and passes vibration
 * calls to the device service. AskPermissions is the path that fills the store: it requests,
 * records each answer under Key, and GetPermissionStatus later reads it when the device reports no
 * grant.
 */
#include "core/PermissionManager.h"

#include <memory>

#include "persistence/Keys.h"
#include "platform/services/Permissions.h"
#include "platform/services/Services.h"
#include "platform/services/Share.h"
#include "platform/storage/PreferenceStore.h"

namespace fs {

std::string PermissionManager::Key(const std::string& permission) {
  constexpr std::string_view prefix = "android.permission.";
  std::string_view name = permission;
  // "android.permission.CAMERA" is keyed by "CAMERA"; a name without the prefix, or shorter than
  // it, is kept whole.
  if (name.substr(0, prefix.size()) == prefix) name.remove_prefix(prefix.size());
  return PrefKeys::Permission(name);
}

PermissionStatus PermissionManager::GetPermissionStatus(const std::string& permission) {
  if (Services::permissions().HasUserAuthorizedPermission(permission)) return PermissionStatus::Allowed;
  int stored = Preferences::GetInt(Key(permission), PrefKeys::Permission.def);
  if (stored < 0 || stored > 3) stored = 0;  // a foreign value reads as never asked
  auto status = static_cast<PermissionStatus>(stored);
  return status == PermissionStatus::Allowed ? PermissionStatus::Denied : status;
}

void PermissionManager::SetPermissionStatus(const std::string& permission, PermissionStatus status) {
  Preferences::SetInt(Key(permission), static_cast<int>(status));
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references could dangle after the first wait.
Routine PermissionManager::AskPermissions(std::vector<std::string> permissions, std::function<void()> completed) {
  // Filtered once, up front. If nothing is missing, the loop is skipped and `completed` runs
  // without a wait.
  std::vector<std::string> missing;
  for (auto& p : permissions)
    if (!Services::permissions().HasUserAuthorizedPermission(p)) missing.push_back(p);
  for (const std::string& p : missing) {
    // Shared between the routine and the callback, so an answer that arrives after the routine has
    // gone still writes to a live flag.
    auto answered = std::make_shared<bool>(false);
    Services::permissions().RequestUserPermission(p, [p, answered](PermissionAnswer a) {
      // An answer that is neither Allowed nor Denied is stored as DeniedAndNeverAsk.
      SetPermissionStatus(p, a == PermissionAnswer::Allowed  ? PermissionStatus::Allowed
                             : a == PermissionAnswer::Denied ? PermissionStatus::Denied
                                                             : PermissionStatus::DeniedAndNeverAsk);
      *answered = true;
    });
    // A named awaiter: g++ 12 mishandles a temporary holding a std::function across the suspension.
    WaitUntil untilAnswered{[answered] { return *answered; }};
    // The service may answer inside the request call itself; then there is nothing to wait for.
    if (!*answered) co_await untilAnswered;
  }
  if (completed) completed();
}

void VibrationManager::Vibrate() { Services::vibrator().Vibrate(kDefaultMilliseconds); }
void VibrationManager::Vibrate(int64_t milliseconds) { Services::vibrator().Vibrate(milliseconds); }
void VibrationManager::Vibrate(const std::vector<int64_t>& pattern, int repeat) { Services::vibrator().Vibrate(pattern, repeat); }
void VibrationManager::Cancel() { Services::vibrator().Cancel(); }
bool VibrationManager::HasVibrator() { return Services::vibrator().HasVibrator(); }

}  // namespace fs
