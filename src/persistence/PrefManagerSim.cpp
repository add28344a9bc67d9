/*
 * Builds the full key of a piece of builder state by joining a fixed prefix and an id, then reads
 * or writes it in one of two stores. Lock flags go through DataManager and the rest through
 * Preferences. The texts of builds and object states pass through unparsed, and their getters
 * share one helper that turns an empty text into nullopt.
 */
#include "persistence/PrefManagerSim.h"

#include "persistence/DataManager.h"
#include "platform/storage/PreferenceStore.h"

namespace fs {
namespace {

// The empty default makes an absent key and a stored empty text look the same to callers: both
// give nullopt.
std::optional<std::string> Saved(const std::string& key) {
  std::string text = Preferences::GetString(key, "");
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

void PrefManagerSim::SetSelectedGun(const std::string& gunId) { Preferences::SetString(SELECTED_GUN, gunId); }
std::string PrefManagerSim::GetSelectedGun() { return Preferences::GetString(SELECTED_GUN, "0"); }

void PrefManagerSim::SetLocked(const std::string& itemUniqueId, bool locked) {
  // Inverted on purpose of the default: an item never written reads 0 and so counts as locked.
  DataManager::SetInt(LOCKED_PREFIX + itemUniqueId, locked ? 0 : 1);
}
bool PrefManagerSim::IsLocked(const std::string& itemUniqueID) {
  return DataManager::GetInt(LOCKED_PREFIX + itemUniqueID, 0) == 0;
}

void PrefManagerSim::SetLoadedGunIndex(const std::string& gunId, int index) {
  Preferences::SetInt(LAST_LOADED + gunId, index);
}
int PrefManagerSim::GetLoadedGunIndex(const std::string& gunId) { return Preferences::GetInt(LAST_LOADED + gunId, 0); }
void PrefManagerSim::SetLoadedSoliderIndex(const std::string& soliderId, int index) {
  Preferences::SetInt(LAST_SOLIDER_LOADED + soliderId, index);
}
int PrefManagerSim::GetLoadedSoliderIndex(const std::string& soliderId) {
  return Preferences::GetInt(LAST_SOLIDER_LOADED + soliderId, 0);
}

void PrefManagerSim::SaveGunBuilds(const std::string& gunId, const std::string& gunBuildsJson) {
  Preferences::SetString(SAVE_GUN_BUILDS + gunId, gunBuildsJson);
}
std::optional<std::string> PrefManagerSim::GetSavedGunBuilds(const std::string& gunId) {
  return Saved(SAVE_GUN_BUILDS + gunId);
}
void PrefManagerSim::SaveSoliderBuilds(const std::string& soliderId, const std::string& buildsJson) {
  Preferences::SetString(SAVE_SOLIDER_BUILDS + soliderId, buildsJson);
}
std::optional<std::string> PrefManagerSim::GetSoliderBuilds(const std::string& soliderId) {
  return Saved(SAVE_SOLIDER_BUILDS + soliderId);
}

// Tests for the key alone, so a stored empty text gives true here while GetSaveSceneObject gives
// nullopt for it.
bool PrefManagerSim::HasSaveObject(const std::string& key) { return Preferences::HasKey(SAVE_OBJECT + key); }
void PrefManagerSim::SaveTheObject(const std::string& key, const std::string& stateJson) {
  Preferences::SetString(SAVE_OBJECT + key, stateJson);
}
std::optional<std::string> PrefManagerSim::GetSaveSceneObject(const std::string& key) {
  return Saved(SAVE_OBJECT + key);
}

}  // namespace fs
