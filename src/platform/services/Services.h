// Services: where the game finds the device and online services without knowing who implements
// them. The app installs the desktop ones at start; tests install fakes. Reaching a service that
// was never installed is a programming error and throws.
#pragma once
#include <memory>

namespace fs {

class IApplication;
class IAdvertising;
class IAnalytics;
class IPermissions;
class INotifications;
class IShare;
class IVibrator;
class ICamera;
class World;

struct Services {
  static IApplication& application();
  static IAdvertising& advertising();
  static IAnalytics& analytics();
  static IPermissions& permissions();
  static INotifications& notifications();
  static IShare& share();
  static IVibrator& vibrator();
  static ICamera& camera();

  static void SetApplication(std::shared_ptr<IApplication> s);
  static void SetAdvertising(std::shared_ptr<IAdvertising> s);
  static void SetAnalytics(std::shared_ptr<IAnalytics> s);
  static void SetPermissions(std::shared_ptr<IPermissions> s);
  static void SetNotifications(std::shared_ptr<INotifications> s);
  static void SetShare(std::shared_ptr<IShare> s);
  static void SetVibrator(std::shared_ptr<IVibrator> s);
  static void SetCamera(std::shared_ptr<ICamera> s);

  // Drops every service (tests, shutdown).
  static void Reset();
  // The per-frame work of the services (due notifications), run before each frame of `world`.
  static void HookInto(World& world);
  static void Poll();
};

}  // namespace fs
