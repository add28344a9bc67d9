// The service slots.
#include "platform/services/Services.h"

#include <string>

#include "platform/core/Errors.h"
#include "platform/core/World.h"
#include "platform/services/Advertising.h"
#include "platform/services/Analytics.h"
#include "platform/services/Application.h"
#include "platform/services/DeviceCamera.h"
#include "platform/services/Notifications.h"
#include "platform/services/Permissions.h"
#include "platform/services/Share.h"

namespace fs {
namespace {

// A null slot means that the service is not installed.
struct Slots {
  std::shared_ptr<IApplication> application;
  std::shared_ptr<IAdvertising> advertising;
  std::shared_ptr<IAnalytics> analytics;
  std::shared_ptr<IPermissions> permissions;
  std::shared_ptr<INotifications> notifications;
  std::shared_ptr<IShare> share;
  std::shared_ptr<IVibrator> vibrator;
  std::shared_ptr<ICamera> camera;
};

// Built on the first call, so a service can be installed even while other files' globals are still
// being initialised.
Slots& slots() {
  static Slots s;
  return s;
}

// The reference does not share ownership: it is good only while the slot, or another shared_ptr,
// holds the service. Callers should fetch it again after a setter or Reset instead of keeping it.
template <class T>
T& Need(const std::shared_ptr<T>& p, const char* what) {
  if (!p) throw InvalidOperationException(std::string("No ") + what + " service is installed");
  return *p;
}

}  // namespace

IApplication& Services::application() { return Need(slots().application, "application"); }
IAdvertising& Services::advertising() { return Need(slots().advertising, "advertising"); }
IAnalytics& Services::analytics() { return Need(slots().analytics, "analytics"); }
IPermissions& Services::permissions() { return Need(slots().permissions, "permission"); }
INotifications& Services::notifications() { return Need(slots().notifications, "notification"); }
IShare& Services::share() { return Need(slots().share, "share"); }
IVibrator& Services::vibrator() { return Need(slots().vibrator, "vibrator"); }
ICamera& Services::camera() { return Need(slots().camera, "camera"); }

// Each setter lets go of the slot's previous service; passing null empties the slot, and its
// getter then throws.
void Services::SetApplication(std::shared_ptr<IApplication> s) { slots().application = std::move(s); }
void Services::SetAdvertising(std::shared_ptr<IAdvertising> s) { slots().advertising = std::move(s); }
void Services::SetAnalytics(std::shared_ptr<IAnalytics> s) { slots().analytics = std::move(s); }
void Services::SetPermissions(std::shared_ptr<IPermissions> s) { slots().permissions = std::move(s); }
void Services::SetNotifications(std::shared_ptr<INotifications> s) { slots().notifications = std::move(s); }
void Services::SetShare(std::shared_ptr<IShare> s) { slots().share = std::move(s); }
void Services::SetVibrator(std::shared_ptr<IVibrator> s) { slots().vibrator = std::move(s); }
void Services::SetCamera(std::shared_ptr<ICamera> s) { slots().camera = std::move(s); }

// Hooks already added to a world stay there, and Poll finds the slot empty and does nothing.
void Services::Reset() { slots() = Slots{}; }

// Each call adds one more hook, so hooking the same world twice polls twice per frame. The hook
// captures no service, so one installed later is polled too.
void Services::HookInto(World& world) { world.beforeFrameHooks.push_back([] { Services::Poll(); }); }

void Services::Poll() {
  // The local shared_ptr keeps the service alive through its own Poll, even if a notification's
  // deliverer replaces it or calls Reset. An empty slot is skipped here, where Need would throw.
  if (auto n = slots().notifications) n->Poll();
}

}  // namespace fs
