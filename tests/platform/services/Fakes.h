// Test fakes of every service: they record what the game asked and answer as the test says.
// Install them with InstallFakeServices(), which returns them for inspection.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Advertising.h"
#include "platform/services/Analytics.h"
#include "platform/services/Application.h"
#include "platform/services/DeviceCamera.h"
#include "platform/services/Notifications.h"
#include "platform/services/Permissions.h"
#include "platform/services/Share.h"

namespace fs {

class FakeApplication : public IApplication {
 public:
  PlatformKind platformKind = PlatformKind::Phone;
  std::string packageIdentifier = "com.fieldstrip.gunsim", product = "Fieldstrip", versionText = "1.0";
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int width = 1280, height = 720;
  bool acceptUrls = true;
  std::vector<std::string> openedUrls;
  int quitCount = 0;

  PlatformKind platform() const override { return platformKind; }
  bool isEditor() const override { return platformKind == PlatformKind::Editor; }
  std::string identifier() const override { return packageIdentifier; }
  std::string productName() const override { return product; }
  std::string version() const override { return versionText; }
  NetworkReachability internetReachability() const override { return reachability; }
  int screenWidth() const override { return width; }
  int screenHeight() const override { return height; }
  Resolution currentResolution() const override { return {width, height, 60}; }
  bool OpenURL(const std::string& url) override {
    openedUrls.push_back(url);
    return acceptUrls;
  }
  void Quit() override { ++quitCount; }
};

// Shows end when the test says: at once with `outcome`, or held until Complete().
class FakeAdvertising : public IAdvertising {
 public:
  std::string initializedGameId;
  bool initialized = false, testMode = false;
  std::vector<MetaData> metaDataSent;
  std::map<std::string, bool> ready;  // placement -> ready; absent reads not ready
  std::optional<ShowResult> outcome = ShowResult::Finished;  // empty: hold until Complete()
  std::vector<std::string> shown;

  void Initialize(const std::string& gameId, bool test) override {
    initializedGameId = gameId, testMode = test, initialized = true;
  }
  bool isInitialized() const override { return initialized; }
  void SetMetaData(const MetaData& m) override { metaDataSent.push_back(m); }
  bool IsReady(const std::string& placement) const override {
    auto it = ready.find(placement);
    return it != ready.end() && it->second;
  }
  bool isShowing() const override { return static_cast<bool>(_held); }
  void Show(const std::string& placement, ShowOptions options) override;
  // Ends a held show; false when none is held.
  bool Complete(ShowResult result);

 private:
  std::function<void(ShowResult)> _held;
};

class FakeAnalytics : public IAnalytics {
 public:
  struct Event {
    std::string name;
    AnalyticsData data;
  };
  std::vector<Event> events;
  int firstInteractions = 0;
  AnalyticsResult result = AnalyticsResult::Ok;

  AnalyticsResult CustomEvent(const std::string& name, const AnalyticsData& data) override {
    events.push_back({name, data});
    return result;
  }
  AnalyticsResult FirstInteraction() override {
    ++firstInteractions;
    return result;
  }
};

// Granted permissions answer true; requests answer from `answers` (Allowed when absent) at once,
// or are held until Answer() when `holdRequests` is set.
class FakePermissions : public IPermissions {
 public:
  std::map<std::string, bool> granted;
  std::map<std::string, PermissionAnswer> answers;
  bool holdRequests = false;
  std::vector<std::string> requested;

  bool HasUserAuthorizedPermission(const std::string& p) const override {
    auto it = granted.find(p);
    return it != granted.end() && it->second;
  }
  void RequestUserPermission(const std::string& p, std::function<void(PermissionAnswer)> answered) override;
  // Answers the oldest held request; false when none is held.
  bool Answer(PermissionAnswer answer);

 private:
  struct Held {
    std::string permission;
    std::function<void(PermissionAnswer)> answered;
  };
  std::vector<Held> _held;
};

class FakeNotifications : public INotifications {
 public:
  struct Scheduled {
    int id;
    LocalNotification notification;
    double delaySeconds;
  };
  std::vector<Scheduled> scheduled;  // pending ones; CancelAll empties it
  int cancelAllCount = 0;
  int Schedule(const LocalNotification& n, double delay) override {
    scheduled.push_back({_next, n, delay});
    return _next++;
  }
  void CancelAll() override {
    scheduled.clear();
    ++cancelAllCount;
  }
  // The fake keeps no clock: each is due after the delay it was given.
  std::vector<PendingNotification> pending() const override {
    std::vector<PendingNotification> out;
    for (const auto& s : scheduled) out.push_back({s.id, s.notification, s.delaySeconds});
    return out;
  }

 private:
  int _next = 1;
};

class FakeShare : public IShare {
 public:
  struct Shared {
    std::string file, subject, text, mimeType;
  };
  std::vector<Shared> shares;  // text shares have an empty file
  struct Saved {
    int width, height;
    std::string title, description;
  };
  std::vector<Saved> gallery;
  bool fail = false;  // shares report failure, gallery saves throw

  ShareOutcome ShareText(const std::string& subject, const std::string& text) override {
    shares.push_back({{}, subject, text, "text/plain"});
    return {!fail, {}, fail ? "failed" : "shared"};
  }
  ShareOutcome ShareFile(const std::string& file, const std::string& subject, const std::string& text,
                         const std::string& mime) override {
    shares.push_back({file, subject, text, mime});
    return {!fail, {}, fail ? "failed" : "shared"};
  }
  std::string SaveImageToGallery(const Texture2D& picture, const std::string& title,
                                 const std::string& description) override;
};

class FakeVibrator : public IVibrator {
 public:
  std::vector<int64_t> durations;  // one entry per Vibrate(ms)
  std::vector<std::pair<std::vector<int64_t>, int>> patterns;
  int cancels = 0;
  bool HasVibrator() const override { return true; }
  void Vibrate(int64_t ms) override { durations.push_back(ms); }
  void Vibrate(const std::vector<int64_t>& pattern, int repeat) override { patterns.push_back({pattern, repeat}); }
  void Cancel() override { ++cancels; }
};

// Devices as listed; an opened one has a blank picture of the asked size and the set rotation and mirroring.
class FakeCamera : public ICamera {
 public:
  std::vector<WebCamDevice> deviceList;
  int rotationAngle = 0;
  bool verticallyMirrored = false;
  std::vector<std::string> opened;
  std::vector<WebCamDevice> devices() override { return deviceList; }
  std::unique_ptr<ICameraFeed> Open(const std::string& name, int w, int h) override;
};

struct FakeServices {
  std::shared_ptr<FakeApplication> application = std::make_shared<FakeApplication>();
  std::shared_ptr<FakeAdvertising> advertising = std::make_shared<FakeAdvertising>();
  std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
  std::shared_ptr<FakePermissions> permissions = std::make_shared<FakePermissions>();
  std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>();
  std::shared_ptr<FakeShare> share = std::make_shared<FakeShare>();
  std::shared_ptr<FakeVibrator> vibrator = std::make_shared<FakeVibrator>();
  std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>();
};

// Installs a fresh set of fakes into Services and returns them.
FakeServices InstallFakeServices();

}  // namespace fs
