// The desktop's services in one call, steered by settings the app fills from its options.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/services/Advertising.h"
#include "platform/services/Application.h"
#include "platform/services/DeviceCamera.h"
#include "platform/services/Permissions.h"

namespace fs {

class World;

struct DesktopServiceSettings {
  DesktopApplicationSettings application;
  std::filesystem::path appDataFolder;   // analytics writes here (the storage module's folder)
  std::filesystem::path picturesFolder;  // shared files and gallery pictures; default Pictures/Fieldstrip
  HouseAdSettings ads;
  DesktopPermissionSettings permissions;
  DesktopCameraSettings camera;
};

// Installs every desktop service into Services and hooks their per-frame work into `world`.
void InstallDesktopServices(const DesktopServiceSettings& settings, World& world);

}  // namespace fs
