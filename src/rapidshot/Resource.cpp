/*
 * Each getter reads the level from the preference store again and hands it to a provider, so no
 * copy in memory can go stale. The three unlock methods share one path: price the level after the
 * stored one, let BuyNextLevel charge and store it, then raise the event with a freshly read
 * record. Rewards for a level are only looked up here; an unlock does not pay them, and the caller
 * can do so through PayDiamonds.
 */
#include "rapidshot/Resource.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "economy/ResourceManager.h"
#include "persistence/Keys.h"
#include "persistence/PrefManager.h"
#include "platform/core/Errors.h"
#include "platform/data/TypeRegistry.h"

namespace fs::Rapidshot {
namespace {

// Every tap-mode level starts at 1 (the key register's default for all of them).
int StoredLevel(const std::string& key) { return PrefManager::GetInt(key, PrefKeys::TapLevelGun.def); }

// The purchase rule shared by the three kinds: check, take the diamonds, store the new level.
int BuyNextLevel(const std::string& key, int price) {
  // At level 3 with 80 diamonds and a price of 50, this leaves 30 diamonds and stores and returns
  // 4. Both refusals come before the first write, so a failed purchase changes nothing. The price
  // must not be negative, or the subtraction would add diamonds; the providers ensure that with
  // WholeAmount.
  int level = StoredLevel(key);
  if (level == std::numeric_limits<int>::max()) return -1;  // a tampered store cannot wrap the level
  // A balance equal to the price is enough.
  if (ResourceManager::Diamonds() < price) return -1;
  ResourceManager::SetDiamonds(ResourceManager::Diamonds() - price);
  PrefManager::SetInt(key, level + 1);
  return level + 1;
}

std::string BoostKey(BoostType type) { return PrefKeys::LevelBoost(BoostTypeName(type)); }

}  // namespace

Resource& Resource::Current() {
  // The cast gives null both for a missing resource and for one of another type, so one check
  // covers both.
  auto* resource = dynamic_cast<Resource*>(ResourceManager::RapidshotResource());
  if (!resource) throw InvalidOperationException("The resource manager has no Rapidshot resource configured");
  return *resource;
}

int Resource::GetLevelForGun() const { return StoredLevel(PrefKeys::TapLevelGun.name); }
Model::Gun Resource::GetGun() const { return _gunProvider.GetGun(GetLevelForGun()); }
int Resource::GetPriceToUpgradeGun() const { return _gunProvider.GetPriceForLevel(GetLevelForGun() + 1); }
int Resource::GetRewardForGunLevel(int lvl) const { return _gunProvider.GetRewardForLevel(lvl); }
int Resource::UnlockNextLevelForGun() {
  int level = BuyNextLevel(PrefKeys::TapLevelGun.name, GetPriceToUpgradeGun());
  // Raised after the new level is stored, so GetGun already returns the bought gun. A refusal is
  // -1 and raises nothing.
  if (level > 0) GunUnlocked.Invoke(GetGun());
  return level;
}

int Resource::GetLevelForTarget() const { return StoredLevel(PrefKeys::TapLevelTarget.name); }
Model::Target Resource::GetTarget() const { return _targetProvider.GetTarget(GetLevelForTarget()); }
int Resource::GetPriceToUpgradeTarget() const { return _targetProvider.GetPriceForLevel(GetLevelForTarget() + 1); }
int Resource::GetRewardForTargetLevel(int lvl) const { return _targetProvider.GetRewardForLevel(lvl); }
int Resource::UnlockNextLevelForTarget() {
  int level = BuyNextLevel(PrefKeys::TapLevelTarget.name, GetPriceToUpgradeTarget());
  if (level > 0) TargetUnlocked.Invoke(GetTarget());
  return level;
}

const Model::BoostProvider& Resource::ProviderFor(BoostType type) const {
  // If two providers share a type, the first in the configured order wins.
  for (const auto& p : _boostProviders)
    if (p.boostType() == type) return p;
  throw InvalidOperationException(std::string("No boost provider for the boost type ") + BoostTypeName(type));
}

int Resource::GetLevelForBoost(BoostType type) const {
  // Called only for its exception: without it, a type that has no provider would quietly read as a
  // stored or default level.
  ProviderFor(type);
  return StoredLevel(BoostKey(type));
}
Model::Boost Resource::GetBoost(BoostType type) const { return ProviderFor(type).GetBoost(GetLevelForBoost(type)); }
int Resource::GetPriceToUpgradeBoost(BoostType type) const {
  return ProviderFor(type).GetPriceForLevel(GetLevelForBoost(type) + 1);
}
int Resource::GetRewardForBoost(BoostType type, int lvl) const { return ProviderFor(type).GetRewardForLevel(lvl); }
int Resource::UnlockNextLevelOfBoost(BoostType type) {
  // The price is worked out before BuyNextLevel runs, so a missing provider throws before any
  // diamonds are taken.
  int level = BuyNextLevel(BoostKey(type), GetPriceToUpgradeBoost(type));
  if (level > 0) BoostUnlocked.Invoke(GetBoost(type));
  return level;
}

void Resource::PayDiamonds(int amount) {
  if (amount <= 0) return;
  // Added in 64 bits because the int sum could overflow: 2147483600 plus 100 is held at
  // 2147483647.
  int64_t sum = static_cast<int64_t>(ResourceManager::Diamonds()) + amount;
  ResourceManager::SetDiamonds(static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max())));
}

int Resource::CurrentFireRateUsedCount() {
  return PrefManager::GetInt(PrefKeys::CurrentFireRateUsedCount.name, PrefKeys::CurrentFireRateUsedCount.def);
}
// Stores the total as given; the caller does the counting.
void Resource::SetCurrentFireRateUsedCount(int count) { PrefManager::SetInt(PrefKeys::CurrentFireRateUsedCount.name, count); }
int Resource::CurrentDamageRateUsedCount() {
  return PrefManager::GetInt(PrefKeys::CurrentDamageRateUsedCount.name, PrefKeys::CurrentDamageRateUsedCount.def);
}
void Resource::SetCurrentDamageRateUsedCount(int count) {
  PrefManager::SetInt(PrefKeys::CurrentDamageRateUsedCount.name, count);
}

FS_REGISTER_ASSET(Resource) {
  type.Field("_boostProviders", &Resource::_boostProviders)
      .Field("_gunProvider", &Resource::_gunProvider)
      .Field("_targetProvider", &Resource::_targetProvider);
}

}  // namespace fs::Rapidshot
