// The providers turn a level into the numbers of the tap mode, each from a configured curve
// evaluated at the level. Amounts and prices are whole (truncated toward zero) and never negative,
// so a badly shaped curve can neither pay out negative loot nor make a purchase add diamonds.
#pragma once

#include <string>

#include "motion/CurveValue.h"
#include "rapidshot/Model.h"

namespace fs::Rapidshot::Model {

// A curve value truncated toward zero and held inside the int range (NaN reads as 0).
int Whole(float value);
// The same, and at least 0: for prices, rewards and durations.
int WholeAmount(float value);

struct GunProvider {
  CurveValue _damageCurve, _priceCurve, _rewardCurve;

  Gun GetGun(int level) const;
  int GetPriceForLevel(int level) const;  // diamonds to reach that level
  int GetRewardForLevel(int lvl) const;   // diamonds granted once for reaching it
};

struct TargetProvider {
  std::string _targetTemplate;
  CurveValue _healthCurve, _coinsRewardCurve, _coinsVariantRewardCurve, _diamondRewardCurve, _diamondVariantRewardCurve;
  CurveValue _priceCurve, _rewardCurve;

  Target GetTarget(int level) const;
  int GetPriceForLevel(int level) const;
  int GetRewardForLevel(int lev) const;
};

struct BoostProvider {
  BoostType _boostType = BoostType::FireRate;
  bool _isTimeBasedUpgrade = false;
  CurveValue _timeCurveValue, _valueCurveValue, _activationPriceValue, _priceCurveValue, _rewardCurveValue;

  BoostType boostType() const { return _boostType; }
  bool IsTimeBasedUpgrade() const { return _isTimeBasedUpgrade; }
  Boost GetBoost(int level) const;
  int GetPriceForLevel(int lvl) const;
  int GetRewardForLevel(int lvl) const;
};

}  // namespace fs::Rapidshot::Model
