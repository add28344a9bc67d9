// Desktop permissions: a table of answers, granted by default.
#include "platform/services/Permissions.h"

#include <sstream>

#include "platform/core/Debug.h"

namespace fs {

// Entries are merged over those already in settings: a permission the text leaves out keeps its
// earlier answer, and empty text succeeds with nothing changed.
bool ParsePermissionSetting(const std::string& text, DesktopPermissionSettings& settings) {
  DesktopPermissionSettings parsed = settings;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (item.empty()) continue;
    size_t eq = item.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    std::string name = item.substr(0, eq), word = item.substr(eq + 1);
    // A name without a dot is a short one: "CAMERA" is stored as "android.permission.CAMERA", the
    // key that Permission::Camera looks up.
    if (name.find('.') == std::string::npos) name = "android.permission." + name;
    PermissionAnswer answer;
    if (word == "allowed") answer = PermissionAnswer::Allowed;
    else if (word == "denied") answer = PermissionAnswer::Denied;
    else if (word == "never") answer = PermissionAnswer::DeniedAndNeverAsk;
    else return false;
    // A name given twice keeps its last answer.
    parsed.answers[name] = answer;
  }
  settings = parsed;
  return true;
}

bool DesktopPermissions::HasUserAuthorizedPermission(const std::string& permission) const {
  if (_granted.count(permission)) return true;
  auto it = _s.answers.find(permission);
  return it == _s.answers.end();
}

void DesktopPermissions::RequestUserPermission(const std::string& permission,
                                               std::function<void(PermissionAnswer)> answered) {
  PermissionAnswer answer = PermissionAnswer::Allowed;
  if (auto it = _s.answers.find(permission); it != _s.answers.end()) answer = it->second;
  if (answer == PermissionAnswer::Allowed) _granted.insert(permission);
  Debug::Log("Permission " + permission + (answer == PermissionAnswer::Allowed ? " allowed" : " refused"));
  // The callback runs inside this call and comes last, so HasUserAuthorizedPermission already
  // gives the new state when asked from within it.
  if (answered) answered(answer);
}

// Setting Allowed grants nothing by itself. A permission that had no entry and was never requested
// even changes from granted to not granted, until the next request answers Allowed.
void DesktopPermissions::SetAnswer(const std::string& permission, PermissionAnswer answer) {
  _s.answers[permission] = answer;
  if (answer != PermissionAnswer::Allowed) _granted.erase(permission);  // revoked, as a user may in settings
}

}  // namespace fs
