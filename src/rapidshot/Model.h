// The tap mode's value records: what a gun, a target and a boost are at one level, and the kinds
// of boost, upgrade and currency. Copied freely; the providers make them from their curves.
#pragma once

#include <string>

#include "platform/core/Vector.h"

namespace fs {

enum class BoostType { FireRate = 0, Damage = 1 };
// The stored name of a boost type: "FireRate" or "Damage" (it builds "Level_Boost_" + name).
const char* BoostTypeName(BoostType type);

// The kinds of upgrade; the upgrade screens build their own lists from them.
enum class Upgrade { Gun = 0, FireRate = 1, DamageRate = 2, Damage = 3 };

namespace Rapidshot::Model {

enum class CurrencyType { Diamond = 0, Coin = 1 };

struct Gun {
  float damage = 0;  // of one shot
};

struct Target {
  // Loot ranges (min, max), never below 0.
  struct RewardDetails {
    Vector2 minAndMaxDiamond;
    Vector2 minAndMaxCoins;
  };

  float health = 0;
  RewardDetails rewardDetails;
  std::string targetTemplate;  // the on-screen target
};

struct Boost {
  BoostType boostType = BoostType::FireRate;
  int level = 1;
  int time = 0;      // seconds the boost lasts
  float value = 0;   // the factor on fire rate or damage; always whole
  int activationPriceDiamond = 0;
};

}  // namespace Rapidshot::Model
}  // namespace fs
