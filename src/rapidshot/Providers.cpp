/*
 * Evaluates the configured curves at a level the caller supplies and packs the readings into gun,
 * target and boost records. Prices, rewards and durations go through WholeAmount, while damage,
 * health and loot ranges keep their fractions. No level is stored here, so the caller decides
 * whether it asks about the current level or the next.
 */
#include "rapidshot/Providers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/data/TypeRegistry.h"

namespace fs {

// The name becomes part of the preference key, so changing either string would cut players off
// from their saved boost levels.
const char* BoostTypeName(BoostType type) { return type == BoostType::Damage ? "Damage" : "FireRate"; }

namespace Rapidshot::Model {

int Whole(float value) {
  // NaN has to leave here: clamp would pass it through, and casting it to int is undefined.
  if (std::isnan(value)) return 0;
  // Compared as doubles: INT_MAX is not a float, and a cast of anything beyond it is undefined.
  double t = std::trunc(static_cast<double>(value));
  // 2.9 gives 2, -2.9 gives -2, and 3e9 is held at 2147483647.
  return static_cast<int>(std::clamp(t, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

// -2.9 becomes -2 and then 0.
int WholeAmount(float value) { return std::max(0, Whole(value)); }

namespace {
float At(const CurveValue& curve, int level) { return curve.GetValue(static_cast<float>(level)); }
}  // namespace

Gun GunProvider::GetGun(int level) const { return Gun{At(_damageCurve, level)}; }
int GunProvider::GetPriceForLevel(int level) const { return WholeAmount(At(_priceCurve, level)); }
int GunProvider::GetRewardForLevel(int lvl) const { return WholeAmount(At(_rewardCurve, lvl)); }

Target TargetProvider::GetTarget(int level) const {
  // The variant is the spread on both sides of the reward: 10 with 3 gives 7 to 13, and 2 with 5
  // gives 0 to 7 because the lower end stops at 0. With 0.0f as the first argument, std::max also
  // turns NaN into 0.
  auto range = [level](const CurveValue& reward, const CurveValue& variant) {
    float r = At(reward, level), v = At(variant, level);
    return Vector2(std::max(0.0f, r - v), std::max(0.0f, r + v));
  };
  Target t;
  t.health = At(_healthCurve, level);
  t.rewardDetails.minAndMaxCoins = range(_coinsRewardCurve, _coinsVariantRewardCurve);
  t.rewardDetails.minAndMaxDiamond = range(_diamondRewardCurve, _diamondVariantRewardCurve);
  t.targetTemplate = _targetTemplate;
  return t;
}
int TargetProvider::GetPriceForLevel(int level) const { return WholeAmount(At(_priceCurve, level)); }
int TargetProvider::GetRewardForLevel(int lev) const { return WholeAmount(At(_rewardCurve, lev)); }

Boost BoostProvider::GetBoost(int level) const {
  Boost b;
  b.boostType = _boostType;
  b.level = level;
  b.time = WholeAmount(At(_timeCurveValue, level));
  // The factor is cut to a whole number but stays a float: a reading of 2.7 is applied as 2.
  // Unlike the time and the price, it is not raised to 0 when negative.
  b.value = static_cast<float>(Whole(At(_valueCurveValue, level)));
  b.activationPriceDiamond = WholeAmount(At(_activationPriceValue, level));
  return b;
}
int BoostProvider::GetPriceForLevel(int lvl) const { return WholeAmount(At(_priceCurveValue, lvl)); }
int BoostProvider::GetRewardForLevel(int lvl) const { return WholeAmount(At(_rewardCurveValue, lvl)); }

}  // namespace Rapidshot::Model

using namespace Rapidshot::Model;

FS_REGISTER_RECORD(GunProvider) {
  type.Field("_damageCurve", &GunProvider::_damageCurve)
      .Field("_priceCurve", &GunProvider::_priceCurve)
      .Field("_rewardCurve", &GunProvider::_rewardCurve);
}
FS_REGISTER_RECORD(TargetProvider) {
  type.Field("_targetTemplate", &TargetProvider::_targetTemplate)
      .Field("_healthCurve", &TargetProvider::_healthCurve)
      .Field("_coinsRewardCurve", &TargetProvider::_coinsRewardCurve)
      .Field("_coinsVariantRewardCurve", &TargetProvider::_coinsVariantRewardCurve)
      .Field("_diamondRewardCurve", &TargetProvider::_diamondRewardCurve)
      .Field("_diamondVariantRewardCurve", &TargetProvider::_diamondVariantRewardCurve)
      .Field("_priceCurve", &TargetProvider::_priceCurve)
      .Field("_rewardCurve", &TargetProvider::_rewardCurve);
}
FS_REGISTER_RECORD(BoostProvider) {
  type.Enum<BoostType>({{"FireRate", BoostType::FireRate}, {"Damage", BoostType::Damage}}, "BoostType");
  type.Field("_boostType", &BoostProvider::_boostType)
      .Field("_isTimeBasedUpgrade", &BoostProvider::_isTimeBasedUpgrade)
      .Field("_timeCurveValue", &BoostProvider::_timeCurveValue)
      .Field("_valueCurveValue", &BoostProvider::_valueCurveValue)
      .Field("_activationPriceValue", &BoostProvider::_activationPriceValue)
      .Field("_priceCurveValue", &BoostProvider::_priceCurveValue)
      .Field("_rewardCurveValue", &BoostProvider::_rewardCurveValue);
}

}  // namespace fs
