// Rapidshot::Resource: the tap mode's progression. It keeps the gun, target and boost levels in the
// preference store, turns them into records through its providers and sells the next level for
// diamonds. One per app, configured as a data asset and held by the resource manager.
#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/data/DataAsset.h"
#include "rapidshot/Providers.h"

namespace fs::Rapidshot {

class Resource : public DataAsset {
  FS_DATA_ASSET(Resource)

 public:
  // Raised after a purchase with the record of the new level.
  Event<Model::Boost> BoostUnlocked;
  Event<Model::Gun> GunUnlocked;
  Event<Model::Target> TargetUnlocked;

  // Configured: one boost provider per boost type.
  std::vector<Model::BoostProvider> _boostProviders;
  Model::GunProvider _gunProvider;
  Model::TargetProvider _targetProvider;

  // The one configured with the resource manager; an error when none is configured.
  static Resource& Current();

  int GetLevelForGun() const;
  Model::Gun GetGun() const;
  int GetPriceToUpgradeGun() const;  // the next level's price
  int GetRewardForGunLevel(int lvl) const;
  // The new level, or -1 when the diamonds do not reach the price (then nothing changes).
  int UnlockNextLevelForGun();

  int GetLevelForTarget() const;
  Model::Target GetTarget() const;
  int GetPriceToUpgradeTarget() const;
  int GetRewardForTargetLevel(int lvl) const;
  int UnlockNextLevelForTarget();

  // All of these refuse a type without a provider (InvalidOperationException).
  int GetLevelForBoost(BoostType type) const;
  Model::Boost GetBoost(BoostType type) const;
  int GetPriceToUpgradeBoost(BoostType type) const;
  int GetRewardForBoost(BoostType type, int lvl) const;
  int UnlockNextLevelOfBoost(BoostType type);

  // Adds loot or a level reward to the diamonds. Nothing below 0 is paid, and the balance stays
  // inside the int range, so a huge amount cannot wrap it negative.
  static void PayDiamonds(int amount);

  // How often each boost has been switched on.
  static int CurrentFireRateUsedCount();
  static void SetCurrentFireRateUsedCount(int count);
  static int CurrentDamageRateUsedCount();
  static void SetCurrentDamageRateUsedCount(int count);

 private:
  const Model::BoostProvider& ProviderFor(BoostType type) const;
};

}  // namespace fs::Rapidshot
