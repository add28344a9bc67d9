/*
 * Sits between game events and the advertising service. Init passes on consent and starts the
 * service once per instance, while videos and interstitials are requested through static methods
 * that look the service up on each call. Countdowns live in the preferences and so outlast the
 * session; watched-video counts are static memory shared by the whole process.
 */
#include "economy/AdsManager.h"

#include "persistence/Keys.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Advertising.h"
#include "platform/services/Application.h"
#include "platform/services/Services.h"
#include "platform/storage/PreferenceStore.h"

namespace fs {

void AdsManager::Init() {
  if (_inilized) return;
  // Without a stored answer the service is told "false", so consent is never assumed.
  std::string consent = Preferences::GetString(PrefKeys::GdprConsent.name, "false");
  MetaData gdpr("gdpr");
  gdpr.Set("consent", consent);
  IAdvertising& ads = Services::advertising();
  ads.SetMetaData(gdpr);
  ads.Initialize(gameIdAds, false);
  gdpr.Set("consent", consent);
  ads.SetMetaData(gdpr);
  _inilized = true;
}

const char* AdsManager::Placement(VideoType type) {
  return type == VideoType::Full ? ADS_REWARD_ZOON : ADS_SKIPPABLE_ZOON;
}

bool AdsManager::IsVideoAvaliable(VideoType type) { return Services::advertising().IsReady(Placement(type)); }

void AdsManager::ShowVideoAds(VideoType type, std::function<void(bool)> completed) {
  // Counts the video before calling back, so a caller reading GetShowVideoAdsCount inside
  // `completed` already sees it included. An empty `completed` is allowed.
  auto wrapper = [type, completed = std::move(completed)](bool watched) {
    if (watched) ++_videoCountDict[type];
    if (completed) completed(watched);
  };
  IAdvertising& ads = Services::advertising();
  if (ads.IsReady(Placement(type))) {
    ShowOptions options;
    // Captures a copy of the wrapper, which keeps the local one usable in the catch block after
    // `options` has been moved away.
    options.resultCallback = [wrapper](ShowResult result) {
      if (result == ShowResult::Finished) wrapper(true);
      else if (result == ShowResult::Failed) wrapper(false);
    };
    try {
      ads.Show(Placement(type), std::move(options));
    } catch (const std::exception& e) {
      Debug::LogWarning(std::string("The video could not be shown: ") + e.what());
      wrapper(false);
    }
  } else if (type == VideoType::Full) {
    _pendingCallback = wrapper;
  } else {
    wrapper(false);
  }
  // No interstitial right after a video was asked for.
  SetBuildDoneLeftToShowAds(NewCountdown());
}

int AdsManager::GetShowVideoAdsCount(VideoType videoType) {
  // Looks up with find because operator[] would insert a zero entry for a type that was merely
  // asked about.
  auto it = _videoCountDict.find(videoType);
  return it == _videoCountDict.end() ? 0 : it->second;
}

bool AdsManager::IsInterstialAvaliable() {
  if (Services::application().internetReachability() != NetworkReachability::NotReachable) return true;
  return Services::advertising().IsReady(ADS_SKIPPABLE_ZOON);
}

void AdsManager::ShowInterstitial() {
  IAdvertising& ads = Services::advertising();
  if (ads.IsReady(ADS_SKIPPABLE_ZOON)) ads.Show(ADS_SKIPPABLE_ZOON, ShowOptions{});
}

int AdsManager::NewCountdown() { return Random::Range(PrefKeys::AdCountdownMin, PrefKeys::AdCountdownMaxExclusive); }

namespace {
// A draw made for a missing key is returned but not stored; it becomes fixed when CountDown or a
// setter writes it.
int ReadCountdown(const char* key) {
  return Preferences::HasKey(key) ? Preferences::GetInt(key, 0)
                                  : Random::Range(PrefKeys::AdCountdownMin, PrefKeys::AdCountdownMaxExclusive);
}
}  // namespace

int AdsManager::GameOverLeftToShowAds() { return ReadCountdown(PrefKeys::GameOverLeftToShowAds.name); }
void AdsManager::SetGameOverLeftToShowAds(int left) { Preferences::SetInt(PrefKeys::GameOverLeftToShowAds.name, left); }
int AdsManager::BuildDoneLeftToShowAds() { return ReadCountdown(PrefKeys::BuildDoneLeftToShowAds.name); }
void AdsManager::SetBuildDoneLeftToShowAds(int left) {
  Preferences::SetInt(PrefKeys::BuildDoneLeftToShowAds.name, left);
}

// A countdown that reaches 0 while no interstitial can come stays at 0 and tries again next time.
void AdsManager::CountDown(const char* key) {
  // With no stored value and a draw of 3, successive calls store 2, then 1, then 0, and the third
  // goes on to the interstitial branch in the same call. A stored 0 is not decremented further, so
  // the value cannot go negative here.
  int left = ReadCountdown(key);
  if (left > 0) Preferences::SetInt(key, --left);
  if (left <= 0 && IsInterstialAvaliable()) {
    ShowInterstitial();
    Preferences::SetInt(key, NewCountdown());
  }
}

void AdsManager::OnGameOver() { CountDown(PrefKeys::GameOverLeftToShowAds.name); }
void AdsManager::OnBuildDone() { CountDown(PrefKeys::BuildDoneLeftToShowAds.name); }

FS_REGISTER_COMPONENT(AdsManager) {
  type.Field("gameIdAds", &AdsManager::gameIdAds);
  // Registered by name so that scene events can reach these two methods without a compiled link to
  // this class.
  type.Operation("OnGameOver", &AdsManager::OnGameOver).Operation("OnBuildDone", &AdsManager::OnBuildDone);
}

}  // namespace fs
