// PermissionManager: runtime permissions. The device's answer wins; the stored status remembers
// what the player answered before (a permission granted once and revoked since reads as Denied).
// VibrationManager: the vibrator, over the device service.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Routine.h"

namespace fs {

enum class PermissionStatus { UnSpecify = 0, Allowed = 1, Denied = 2, DeniedAndNeverAsk = 3 };

class PermissionManager {
 public:
  // "PERMISSION-" + the permission's name without its "android.permission." prefix.
  static std::string Key(const std::string& permission);
  static PermissionStatus GetPermissionStatus(const std::string& permission);
  static void SetPermissionStatus(const std::string& permission, PermissionStatus status);
  // Asks for each permission not granted yet, one at a time, waiting frame by frame for each answer;
  // then calls `completed`. Start it on a component: host.StartRoutine(AskPermissions(...)).
  static Routine AskPermissions(std::vector<std::string> permissions, std::function<void()> completed);
};

class VibrationManager {
 public:
  static void Vibrate();  // the device's default length
  static void Vibrate(int64_t milliseconds);
  static void Vibrate(const std::vector<int64_t>& pattern, int repeat);
  static void Cancel();
  static bool HasVibrator();
  static bool isAndroid() { return true; }  // kept for callers; every platform has the service
  static constexpr int64_t kDefaultMilliseconds = 400;
};

}  // namespace fs
