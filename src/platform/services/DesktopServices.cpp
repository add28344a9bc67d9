// Wiring of the desktop services.
#include "platform/services/DesktopServices.h"

#include "platform/services/Analytics.h"
#include "platform/services/Notifications.h"
#include "platform/services/Services.h"
#include "platform/services/Share.h"

namespace fs {

// Builds each desktop service from its part of the settings, registers it in Services, and finally
// hooks Services into the world. The application object is made first because the notifications
// service takes its product name.
void InstallDesktopServices(const DesktopServiceSettings& settings, World& world) {
  auto app = std::make_shared<DesktopApplication>(settings.application);
  Services::SetApplication(app);
  Services::SetAdvertising(std::make_shared<HouseAdvertising>(settings.ads));
  Services::SetAnalytics(std::make_shared<JsonLinesAnalytics>(settings.appDataFolder));
  Services::SetPermissions(std::make_shared<DesktopPermissions>(settings.permissions));
  Services::SetNotifications(std::make_shared<DesktopNotifications>(app->productName()));
  // An empty path counts as not set and gives the default folder; appDataFolder has no such
  // fallback here and is passed on as it is.
  Services::SetShare(std::make_shared<DesktopShare>(settings.picturesFolder.empty() ? DefaultPicturesFolder()
                                                                                    : settings.picturesFolder));
  Services::SetVibrator(std::make_shared<DesktopVibrator>());
  Services::SetCamera(std::make_shared<DesktopCamera>(settings.camera));
  Services::HookInto(world);
}

}  // namespace fs
