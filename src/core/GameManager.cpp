/*
 * Hands load details to the play scenes through static records and runs the daily reward from
 * stored preferences. Each Load method fills its record before asking for the scene, because the
 * receiving scene reads it on creation. The reward cycle is driven by the last collection time: it
 * decides whether a reward is pending, when an amount may be drawn and when the reminder is due.
 */
#include "core/GameManager.h"

#include <charconv>

#include "core/Application.h"
#include "core/SceneLoader.h"
#include "persistence/Keys.h"
#include "persistence/PrefManagerSim.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Notifications.h"
#include "platform/services/Services.h"
#include "platform/storage/PreferenceStore.h"

namespace fs {

namespace {
constexpr const char* kLoading = "Loading";
}

std::string BuiltGunName(const std::string& gunId, int loadIndex) { return "Gun_" + gunId + "_" + std::to_string(loadIndex); }

void GameManager::LoadTheBuild(const std::string& gunId, int loadIndex, const StateSaves* preStateSaves) {
  // A null pointer becomes an empty optional, which stays distinct from a given but empty list.
  // The copied vector still shares the state objects with the caller.
  loadedGunDetails = {gunId, loadIndex, preStateSaves ? std::optional<StateSaves>(*preStateSaves) : std::nullopt};
  PrefManagerSim::SetLoadedGunIndex(gunId, loadIndex);
  SceneLoader::LoadScene("Gun Activity", kLoading);
}

void GameManager::LoadTheSolderBuild(const std::string& solderId, int solderIndex, const std::string& gunId, int gunLoadIndex,
                                     const StateSaves* preStateSaves) {
  // The record's field order differs from the parameter order: gun id, gun slot, soldier slot,
  // soldier id.
  s_solder = {gunId, gunLoadIndex, solderIndex, solderId, preStateSaves ? std::optional<StateSaves>(*preStateSaves) : std::nullopt};
  PrefManagerSim::SetLoadedSoliderIndex(solderId, solderIndex);
  SceneLoader::LoadScene("Soldier Activity", kLoading);
}

void GameManager::LoadTheShootingRange(const std::string& gunId, int loadIndex, std::optional<int> level) {
  Time::SetTimeScale(1);
  // The stage to play, not the stored count of stages completed (0 for a new player).
  if (!level && s_rangeLevel) level = s_rangeLevel(gunId);
  s_range = {gunId, loadIndex, level};
  SceneLoader::LoadScene("ShootingRange", kLoading);
}

void GameManager::LoadTheShootingCamera(const std::string& gunId, int loadIndex) {
  Time::SetTimeScale(1);
  s_range = {gunId, loadIndex, std::nullopt};
  SceneLoader::LoadScene("ShootingCamera", kLoading);
}

void GameManager::LoadTheRapidshot(const std::string& gunId, int loadIndex) {
  // Leaves fromMenu at its default of false, which also clears a true left by an earlier entry
  // from the menu.
  s_rapidshot = {gunId, loadIndex};
  SceneLoader::LoadScene("RapidshotScene", kLoading);
}

void GameManager::LoadTheRapidshotFromMenu() {
  const std::string gunId = PrefManagerSim::GetSelectedGun();
  s_rapidshot = {gunId, PrefManagerSim::GetLoadedGunIndex(gunId), true};
  SceneLoader::LoadScene("RapidshotScene", kLoading);
}

DateTime GameManager::LastRewardTime() {
  std::string text = Preferences::GetString(PrefKeys::LastRewardTime.name, PrefKeys::LastRewardTime.def);
  int64_t ticks = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  // The whole text must be a number: "12x" stops early and is refused, as are empty text and
  // negative values.
  if (ec != std::errc() || end != text.data() + text.size() || ticks < 0) {
    Debug::LogWarning("LastRewardTime '" + text + "' is not a tick count; taken as never collected");
    return {0};
  }
  return {ticks};
}

void GameManager::SetLastRewardTime(DateTime at) { Preferences::SetString(PrefKeys::LastRewardTime.name, std::to_string(at.ticks)); }

// Integer division drops part days: 23 hours gives 0 and is not pending, 30 hours gives 1 and is.
bool GameManager::HasPendingDailyReward() { return (DateTime::Now().ticks - LastRewardTime().ticks) / TicksPerDay > 0; }

int GameManager::PendingRewardValue() {
  if (!HasPendingDailyReward()) return -1;
  int stored = Preferences::GetInt(PrefKeys::PendingRewardValue.name, PrefKeys::PendingRewardValue.def);
  if (stored > 0) return stored;
  // The upper bound passed is the array size, so this relies on Range excluding it: indexes 0 to 2
  // for three rewards.
  int drawn = DAILY_REWARDS[static_cast<size_t>(Random::Range(0, static_cast<int>(DAILY_REWARDS.size())))];
  Preferences::SetInt(PrefKeys::PendingRewardValue.name, drawn);
  return drawn;
}

// Checks for a payout before reading the amount, so a failed call neither draws nor stores
// anything. A drawn 750 pays 1500 when doubled.
bool GameManager::GetReward(bool doubled) {
  if (!HasPendingDailyReward()) return false;
  if (!s_payout) {
    Debug::LogError("GetReward: no coin payout is installed; the reward stays pending");
    return false;
  }
  int coins = PendingRewardValue() * (doubled ? 2 : 1);
  s_payout(coins);
  // Any value not above 0 makes PendingRewardValue draw afresh for the next reward.
  Preferences::SetInt(PrefKeys::PendingRewardValue.name, -1);
  SetLastRewardTime(DateTime::Now());
  return true;
}

double GameManager::ReminderDelaySeconds() {
  // Collected six hours ago, this gives 64800 seconds, the remaining 18 hours.
  return static_cast<double>(LastRewardTime().ticks + TicksPerDay - DateTime::Now().ticks) / DateTime::TicksPerSecond;
}

void GameManager::OnApplicationPause(bool paused) {
  INotifications& n = Services::notifications();
  if (!paused) {
    // Cancels every scheduled notification, not just the reminder.
    n.CancelAll();
    return;
  }
  LocalNotification reminder;
  reminder.title = Application::productName();
  reminder.text = "Daily reward awaits you!";
  reminder.largeIcon = "app_icon";
  reminder.smallIcon = "bell";
  reminder.smallIconColor = Color::white();
  n.Schedule(reminder, ReminderDelaySeconds());
}

FS_REGISTER_COMPONENT(GameManager) { type.Operation("CollectReward", &GameManager::CollectReward); }

}  // namespace fs
