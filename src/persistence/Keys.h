// The register of stored keys: for each key its store, its text (or the prefix that builds it) and
// its default when absent. Stored data is found by these texts, so they never change.
// A composite key is its prefix followed directly by an identifier: LastLoaded("3") is "last_loaded3".
#pragma once

#include <string>
#include <string_view>

namespace fs {

// A key whose absence is its own meaning (no default value).
struct KeyName {
  const char* name;
};
template <class T>
struct Key {
  const char* name;
  T def;
};
template <class T>
struct KeyPrefix {
  const char* prefix;
  T def;
  std::string operator()(std::string_view id) const { return std::string(prefix).append(id); }
};
struct KeyPrefixName {
  const char* prefix;
  std::string operator()(std::string_view id) const { return std::string(prefix).append(id); }
};

// Preference store (Preferences / PrefManager).
namespace PrefKeys {
inline constexpr KeyName GdprConsent{"GDPR_CONSENT"};  // "true" / "false"; readers take absent as "false"
inline constexpr KeyName UserAcceptTerms{"user accepted terms"};  // int 1 once accepted
inline constexpr Key<const char*> LastRewardTime{"LastRewardTime", "0"};  // tick count in decimal
inline constexpr Key<int> PendingRewardValue{"PendingRewardValue", -1};
inline constexpr Key<int> Coins{"Coins", 0};
inline constexpr Key<int> NewUser{"NewUser", 1};
inline constexpr Key<int> Diamonds{"Diamonds", 0};
inline constexpr KeyPrefix<int> GunLevel{"Lvl_", 0};  // + gun id
inline constexpr Key<const char*> SelectedGun{"selected_gun", "0"};
inline constexpr KeyPrefix<int> LastLoaded{"last_loaded", 0};                 // + gun id
inline constexpr KeyPrefix<int> LastSoliderLoaded{"last_solider_loaded", 0};  // + soldier id
inline constexpr KeyPrefixName SaveGunBuilds{"save_gun_builds"};               // + gun id; JSON build list
inline constexpr KeyPrefixName SaveSoliderBuilds{"save_solider_builds"};       // + soldier id; JSON build list
inline constexpr KeyPrefixName SaveObject{"save_object"};                      // + scene-object name; JSON state
inline constexpr KeyName FilePath{"file_path"};                                // the line store's file list
// While absent, every read draws a fresh default of 3 or 4 (uniform in [3, 5)); the first write fixes it.
inline constexpr KeyName GameOverLeftToShowAds{"GameOverLeftToShowAds"};
inline constexpr KeyName BuildDoneLeftToShowAds{"BuildDoneLeftToShowAds"};
inline constexpr int AdCountdownMin = 3, AdCountdownMaxExclusive = 5;
inline constexpr KeyPrefix<int> Permission{"PERMISSION-", 0};  // + permission name
inline constexpr Key<int> CameraPermission{"camera_permission", 0};
inline constexpr Key<float> Sense{"sense", 0.0f};
inline constexpr KeyName LastLevelGroup{"lastLevelGroup"};  // gun id whose stages the level chooser shows
inline constexpr KeyPrefix<int> Tutorial{"Tutorial-", 1};  // + tutorial name; 1 = still to show
inline constexpr Key<int> TapLevelGun{"Tap_Level_Gun", 1};
inline constexpr Key<int> TapLevelTarget{"Tap_Level_Target", 1};
inline constexpr KeyPrefix<int> LevelBoost{"Level_Boost_", 1};  // + "FireRate" / "Damage"
inline constexpr Key<int> CurrentFireRateUsedCount{"CurrentFireRateUsedCount", 0};
inline constexpr Key<int> CurrentDamageRateUsedCount{"CurrentDamageRateUsedCount", 0};
inline constexpr int RewardLevelDefault = 1;
inline std::string RewardLevel(std::string_view rewardKey) {
  return std::string("Reward_").append(rewardKey).append("_Level");
}
}  // namespace PrefKeys

// Key-value line store (DataManager); ints as decimal text, floats as decimal text.
namespace DataKeys {
inline constexpr Key<int> Music{"music", 1};
inline constexpr Key<int> Vibration{"vibration", 0};
inline constexpr Key<int> AutoReload{"auto reload", 1};
inline constexpr Key<float> TchSns{"TchSns", 0.0f};  // the main menu writes 0 when it finds it absent
inline constexpr Key<float> Timescale{"timescale", 1.0f};
inline constexpr Key<int> Smoke{"smoke", 1};
inline constexpr KeyName DontShowAgain{"dontShowAgain"};  // its presence stops the save-slot rate prompt
inline constexpr Key<int> CanShow{"canShow", 0};
inline constexpr KeyPrefixName Locked{"locked_"};  // + item id; stored 1 = unlocked, 0 or absent = locked
// An item combined with a part, e.g. a colour on one particular part.
inline std::string LockedCombined(std::string_view itemId, std::string_view partId) {
  return std::string(Locked.prefix).append(itemId).append("C").append(partId);
}
}  // namespace DataKeys

}  // namespace fs
