// Local notifications: schedule one after a delay (title, text, icons, tint), cancel every pending
// one. The desktop counts the delay on the frame clock and shows the notification through the
// freedesktop notification service (notify-send), or writes it to the log when there is none.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace fs {

struct LocalNotification {
  std::string title;
  std::string text;
  std::string largeIcon;  // icon name or file
  std::string smallIcon;
  Color smallIconColor = Color::white();
};

// A scheduled notification not yet shown.
struct PendingNotification {
  int id = 0;
  LocalNotification notification;
  double secondsLeft = 0;  // until it is due; 0 or less: shown on the next poll
};

class INotifications {
 public:
  virtual ~INotifications() = default;
  // Returns the notification's id; a delay of 0 or less is due at once.
  virtual int Schedule(const LocalNotification& notification, double delaySeconds) = 0;
  virtual void CancelAll() = 0;
  // What is scheduled and not yet shown, in scheduling order.
  virtual std::vector<PendingNotification> pending() const = 0;
  // Called once per frame by the services' hook: shows what is due.
  virtual void Poll() {}
};

class DesktopNotifications : public INotifications {
 public:
  using Deliver = std::function<void(const LocalNotification&)>;
  // Without a deliverer: notify-send when a session bus, the program and a notification server
  // (asked on first use) are there, else the log.
  explicit DesktopNotifications(std::string appName = "Fieldstrip", Deliver deliver = {});

  int Schedule(const LocalNotification& notification, double delaySeconds) override;
  void CancelAll() override;
  std::vector<PendingNotification> pending() const override;
  void Poll() override;
  bool usesNotificationService() const { return _service; }

 private:
  struct Pending {
    int id;
    double due;  // Time::realtimeSinceStartup
    LocalNotification notification;
  };
  void Show(const LocalNotification& n);
  std::string _appName;
  Deliver _deliver;
  bool _service = false;
  bool _serverChecked = false;  // asked lazily, on the first notification shown
  std::vector<Pending> _pending;
  int _nextId = 1;
};

}  // namespace fs
