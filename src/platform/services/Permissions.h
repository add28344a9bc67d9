// Runtime permissions: whether the device grants one now, and asking for it with one of three
// answers. The desktop grants by default; a setting (or a test) chooses other answers.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>

namespace fs {

enum class PermissionAnswer { Allowed, Denied, DeniedAndNeverAsk };

// Android names of the permissions the game asks for.
struct Permission {
  static constexpr const char* Camera = "android.permission.CAMERA";
  static constexpr const char* ExternalStorageWrite = "android.permission.WRITE_EXTERNAL_STORAGE";
};

class IPermissions {
 public:
  virtual ~IPermissions() = default;
  virtual bool HasUserAuthorizedPermission(const std::string& permission) const = 0;
  // The answer arrives on the frame thread, possibly during the call.
  virtual void RequestUserPermission(const std::string& permission, std::function<void(PermissionAnswer)> answered) = 0;
};

struct DesktopPermissionSettings {
  // Permissions without an entry are granted from the start; one with an entry is not granted
  // until a request answers Allowed.
  std::map<std::string, PermissionAnswer> answers;
};

// Reads "CAMERA=denied,WRITE_EXTERNAL_STORAGE=never,..." (short or full names; answers allowed,
// denied, never); false on anything else, the settings then unchanged.
bool ParsePermissionSetting(const std::string& text, DesktopPermissionSettings& settings);

class DesktopPermissions : public IPermissions {
 public:
  explicit DesktopPermissions(DesktopPermissionSettings settings = {}) : _s(std::move(settings)) {}
  bool HasUserAuthorizedPermission(const std::string& permission) const override;
  void RequestUserPermission(const std::string& permission, std::function<void(PermissionAnswer)> answered) override;
  void SetAnswer(const std::string& permission, PermissionAnswer answer);

 private:
  DesktopPermissionSettings _s;
  std::set<std::string> _granted;
};

}  // namespace fs
