// GameManager: the persistent game manager. It starts the play scenes with a load-details record the
// receiving scene reads on creation, and keeps the daily reward (its time and drawn amount live in
// the preference store, so a restart shows the same amount until it is collected). Going to the
// background schedules a reminder for a day after the last collection; coming back cancels it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/StateSave.h"
#include "platform/core/Time.h"

namespace fs {

using StateSaves = std::vector<std::shared_ptr<IStateSave>>;

// "Gun_" + gun id + "_" + slot: the scene-object name of a built gun.
std::string BuiltGunName(const std::string& gunId, int loadIndex);

struct BuildLoadGunDetails {
  std::string gunId;
  int loadIndex = 0;
  std::optional<StateSaves> preStateSaves;
  std::string GunName() const { return BuiltGunName(gunId, loadIndex); }
};

struct BuildSolderDetails {
  std::string gunId;
  int gunLoadIndex = 0;
  int solderLoadIndex = 0;
  std::string solderId;
  std::optional<StateSaves> preStateSaves;
};

struct ShootingRangeLoadDetails {
  std::string gunId;
  int loadIndex = 0;
  std::optional<int> level;  // the number of the gun's next stage; none for the camera range or a gun without one
  std::string GunName() const { return BuiltGunName(gunId, loadIndex); }
};

struct RapidshotLoadDetails {
  std::string gunId;
  int loadIndex = 0;
  bool fromMenu = false;  // entered from the main menu, so Back returns there
};

class GameManager : public Singleton<GameManager> {
  FS_COMPONENT(GameManager)

 public:
  static constexpr std::array<int, 3> DAILY_REWARDS{500, 750, 1000};
  static constexpr int64_t TicksPerDay = DateTime::TicksPerSecond * 86400;

  static inline BuildLoadGunDetails loadedGunDetails;
  static fs::BuildSolderDetails& BuildSolderDetails() { return s_solder; }
  static ShootingRangeLoadDetails& MShootingRangeLoadDetails() { return s_range; }
  static RapidshotLoadDetails& MRapidshotLoadDetails() { return s_rapidshot; }

  static void LoadTheBuild(const std::string& gunId, int loadIndex, const StateSaves* preStateSaves = nullptr);
  static void LoadTheSolderBuild(const std::string& solderId, int solderIndex, const std::string& gunId, int gunLoadIndex,
                                 const StateSaves* preStateSaves = nullptr);
  // `level`: a stage the player chose (the level chooser); none plays the gun's next stage.
  static void LoadTheShootingRange(const std::string& gunId, int loadIndex, std::optional<int> level = std::nullopt);
  static void LoadTheShootingCamera(const std::string& gunId, int loadIndex);
  static void LoadTheRapidshot(const std::string& gunId, int loadIndex);
  // From the main menu, where no gun is at hand: the selected gun in its last loaded build.
  static void LoadTheRapidshotFromMenu();

  // The last collection; a missing or unreadable stored value reads as the first instant.
  static DateTime LastRewardTime();
  static void SetLastRewardTime(DateTime at);
  // At least one whole day since the last collection.
  static bool HasPendingDailyReward();
  // The pending amount (drawn once and stored), or -1 when nothing is pending.
  static int PendingRewardValue();
  // Pays the pending amount (twice when doubled) through the coin payout; false when nothing is
  // pending or no payout is installed (then nothing changes).
  static bool GetReward(bool doubled);
  // Where coins go; the economy installs it. Empty: rewards stay pending.
  static void SetCoinPayout(std::function<void(int coins)> payout) { s_payout = std::move(payout); }
  // Which stage a gun plays next in the range (its number, or none); the economy installs it, since
  // it holds the level groups. Empty: the range is entered without a stage.
  static void SetRangeLevelSource(std::function<std::optional<int>(const std::string& gunId)> source) {
    s_rangeLevel = std::move(source);
  }
  // Seconds from now until a day after the last collection (negative once past; not clamped).
  static double ReminderDelaySeconds();

  bool CollectReward() { return GetReward(false); }

 protected:
  void OnApplicationPause(bool paused) override;

 private:
  static inline fs::BuildSolderDetails s_solder;
  static inline ShootingRangeLoadDetails s_range;
  static inline RapidshotLoadDetails s_rapidshot;
  static inline std::function<void(int)> s_payout;
  static inline std::function<std::optional<int>(const std::string&)> s_rangeLevel;
};

}  // namespace fs
