// Desktop notifications on the frame clock.
#include "platform/services/Notifications.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/services/Process.h"

namespace fs {
namespace {

// The notification service lives on the session bus; without one notify-send can only fail.
bool SessionBusPresent() {
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
  if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) {
    struct stat st{};
    return ::stat((std::string(dir) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
  }
  return false;
}

// Asks the session bus whether a notification server is there (half a second at most). Without
// dbus-send to ask with, notify-send is trusted to find it.
bool NotificationServerAnswers() {
  if (!ProgramOnPath("dbus-send")) return true;
  return RunProcess({"dbus-send", "--session", "--print-reply", "--reply-timeout=500",
                     "--dest=org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                     "org.freedesktop.Notifications.GetServerInformation"}) == 0;
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::string appName, Deliver deliver)
    : _appName(std::move(appName)), _deliver(std::move(deliver)) {
  _service = !_deliver && SessionBusPresent() && ProgramOnPath("notify-send");
}

int DesktopNotifications::Schedule(const LocalNotification& notification, double delaySeconds) {
  int id = _nextId++;
  _pending.push_back({id, Time::realtimeSinceStartup() + delaySeconds, notification});
  return id;
}

void DesktopNotifications::CancelAll() { _pending.clear(); }

std::vector<PendingNotification> DesktopNotifications::pending() const {
  std::vector<PendingNotification> out;
  double now = Time::realtimeSinceStartup();
  for (const auto& p : _pending) out.push_back({p.id, p.notification, p.due - now});
  return out;
}

void DesktopNotifications::Poll() {
  double now = Time::realtimeSinceStartup();
  std::vector<Pending> due;
  auto split = std::stable_partition(_pending.begin(), _pending.end(), [&](const Pending& p) { return p.due > now; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(_pending.end()));
  _pending.erase(split, _pending.end());
  for (const auto& p : due) Show(p.notification);
}

void DesktopNotifications::Show(const LocalNotification& n) {
  if (_deliver) {
    _deliver(n);
    return;
  }
  if (_service && !_serverChecked) {
    _serverChecked = true;
    _service = NotificationServerAnswers();
    if (!_service) Debug::Log("No notification server answers; notifications go to the log");
  }
  if (_service) {
    std::vector<std::string> argv{"notify-send", "--app-name=" + _appName};
    // Only icon files that exist; a missing one would make some servers drop the notification.
    struct stat st{};
    if (!n.largeIcon.empty() && ::stat(n.largeIcon.c_str(), &st) == 0) argv.push_back("--icon=" + n.largeIcon);
    argv.push_back("--");  // a title starting with '-' stays a title
    argv.push_back(n.title);
    argv.push_back(n.text);
    if (SpawnDetached(argv)) return;
  }
  Debug::Log("Notification: " + n.title + " - " + n.text);
}

}  // namespace fs
