// AdsManager: the game's side of the advertising service — which video to ask for, what each
// outcome means, and the two interstitial countdowns (after range games and after builds).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/Singleton.h"

namespace fs {

class AdsManager : public Singleton<AdsManager> {
  FS_COMPONENT(AdsManager)

 public:
  enum class VideoType { Skip = 0, Full = 1 };
  static constexpr const char* ADS_SKIPPABLE_ZOON = "video";
  static constexpr const char* ADS_REWARD_ZOON = "rewardedVideo";

  std::string gameIdAds;

  bool Inilized() const { return _inilized; }
  // Hands the stored consent answer to the service and initialises it once.
  void Init();

  static bool IsVideoAvaliable(VideoType type);
  // `completed` gets true for a video watched to the end, false for a failed one; a skipped video,
  // or a rewarded one that was not ready, gets no answer.
  static void ShowVideoAds(VideoType type, std::function<void(bool)> completed);
  static int GetShowVideoAdsCount(VideoType videoType);
  static bool IsInterstialAvaliable();
  static void ShowInterstitial();

  // While never written, each read draws a fresh 3 or 4.
  static int GameOverLeftToShowAds();
  static void SetGameOverLeftToShowAds(int left);
  static int BuildDoneLeftToShowAds();
  static void SetBuildDoneLeftToShowAds(int left);

  // Called for each range game over and each finished build (wired by the scenes that raise them).
  void OnGameOver();
  void OnBuildDone();

  static void ResetVideoCounts() { _videoCountDict.clear(); }

 protected:
  void Start() override { Init(); }

 private:
  static const char* Placement(VideoType type);
  static int NewCountdown();
  static void CountDown(const char* key);

  bool _inilized = false;
  // Kept when a rewarded video was asked for and none was ready; never called afterwards.
  static inline std::function<void(bool)> _pendingCallback;
  static inline std::map<VideoType, int> _videoCountDict;
};

}  // namespace fs
