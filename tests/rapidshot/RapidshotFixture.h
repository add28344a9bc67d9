// A fresh install with a Rapidshot resource of straight-line curves over levels 1...50, configured
// with the resource manager.
#pragma once

#include <memory>

#include "economy/EconomyTest.h"
#include "rapidshot/Resource.h"

namespace fs::testing {

using Rapidshot::Resource;
using namespace Rapidshot::Model;
namespace Model = Rapidshot::Model;

// value(level) = lo + (level - 1) / 49 * (hi - lo) over levels 1...50.
inline CurveValue Ramp(float lo, float hi, float xMin = 1, float xMax = 50) {
  return CurveValue{AnimationCurve::Linear(0, 0, 1, 1), {xMin, xMax}, {lo, hi}};
}

class RapidshotTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    resource = std::make_unique<Resource>();
    // Values at level 2 sit half-way between whole numbers, so truncation is tested away from rounding.
    resource->_gunProvider = {Ramp(10, 500), Ramp(20, 20 + 49 * 10.5f), Ramp(5, 5 + 49 * 5.5f)};
    auto& t = resource->_targetProvider;
    t._targetTemplate = "Targets/Plate";
    t._healthCurve = Ramp(100, 5000);
    t._coinsRewardCurve = Ramp(20, 1000);
    t._coinsVariantRewardCurve = Ramp(5, 54);
    t._diamondRewardCurve = Ramp(2, 30);
    t._diamondVariantRewardCurve = Ramp(1, 5);
    t._priceCurve = Ramp(30, 30 + 49 * 2.5f);
    t._rewardCurve = Ramp(3, 100);
    for (BoostType type : {BoostType::FireRate, BoostType::Damage}) {
      BoostProvider b;
      b._boostType = type;
      b._isTimeBasedUpgrade = true;
      b._timeCurveValue = Ramp(10, 10 + 49 * 1.5f);
      b._valueCurveValue = Ramp(2, 2 + 49 * 1.5f);
      b._activationPriceValue = Ramp(5, 5 + 49 * 1.5f);
      b._priceCurveValue = Ramp(type == BoostType::Damage ? 40.0f : 25.0f, 500);
      b._rewardCurveValue = Ramp(1, 50);
      resource->_boostProviders.push_back(b);
    }
    StartManager()._rapidshotResource = resource.get();
  }

  std::unique_ptr<Resource> resource;
};

}  // namespace fs::testing
