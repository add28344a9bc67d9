// PrefManagerSim: the keys of the builder's state — the selected gun, lock flags (key-value store,
// stored inverted: 1 means unlocked), the last loaded build slots, and the JSON texts of saved
// build lists and object states (preference store). The JSON forms belong to their records'
// owners; here they are texts, and an empty or absent text reads as nothing saved.
#pragma once

#include <optional>
#include <string>

namespace fs {

class PrefManagerSim {
 public:
  static constexpr const char* SELECTED_GUN = "selected_gun";
  static constexpr const char* LOCKED_PREFIX = "locked_";
  static constexpr const char* LAST_LOADED = "last_loaded";
  static constexpr const char* LAST_SOLIDER_LOADED = "last_solider_loaded";
  static constexpr const char* SAVE_GUN_BUILDS = "save_gun_builds";
  static constexpr const char* SAVE_SOLIDER_BUILDS = "save_solider_builds";
  static constexpr const char* SAVE_OBJECT = "save_object";

  static void SetSelectedGun(const std::string& gunId);
  static std::string GetSelectedGun();  // "0" on a fresh install

  static void SetLocked(const std::string& itemUniqueId, bool locked);
  // True when the stored int is 0, absent or not a number.
  static bool IsLocked(const std::string& itemUniqueID);

  static void SetLoadedGunIndex(const std::string& gunId, int index);
  static int GetLoadedGunIndex(const std::string& gunId);
  static void SetLoadedSoliderIndex(const std::string& soliderId, int index);
  static int GetLoadedSoliderIndex(const std::string& soliderId);

  static void SaveGunBuilds(const std::string& gunId, const std::string& gunBuildsJson);
  static std::optional<std::string> GetSavedGunBuilds(const std::string& gunId);
  static void SaveSoliderBuilds(const std::string& soliderId, const std::string& buildsJson);
  static std::optional<std::string> GetSoliderBuilds(const std::string& soliderId);

  static bool HasSaveObject(const std::string& key);
  static void SaveTheObject(const std::string& key, const std::string& stateJson);
  static std::optional<std::string> GetSaveSceneObject(const std::string& key);
};

}  // namespace fs
