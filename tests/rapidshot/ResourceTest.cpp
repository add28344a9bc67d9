// The tap mode's progression: levels into numbers through the curves, and purchases with diamonds.
#include <limits>
#include <memory>
#include <vector>

#include "persistence/PrefManager.h"
#include "rapidshot/RapidshotFixture.h"

namespace fs::testing {
namespace {


// Drives one Resource through reading, buying and restarting. Levels live in the preferences and
// count as 1 when nothing is stored; the getters turn a level into numbers through the fixture's
// curves. A purchase compares the diamonds with the price of the next level, and on success
// charges them, stores the level and raises an event with the new record. The preferences, the
// diamonds and the used counts are reached through static calls, so the tests lean on the
// fixture's fresh install.
TEST_F(RapidshotTest, FreshInstallStartsEveryLevelAtOneAndPricesTheNextLevel) {
  Resource& r = Resource::Current();
  EXPECT_EQ(&r, resource.get());
  EXPECT_EQ(r.GetLevelForGun(), 1);
  EXPECT_EQ(r.GetLevelForTarget(), 1);
  EXPECT_EQ(r.GetLevelForBoost(BoostType::FireRate), 1);
  EXPECT_EQ(r.GetLevelForBoost(BoostType::Damage), 1);
  EXPECT_FLOAT_EQ(r.GetGun().damage, 10);
  // Prices are those of level 2 (the next level): a line at 2 is lo + (hi - lo) / 49.
  EXPECT_EQ(r.GetPriceToUpgradeGun(), 30);
  // The line gives 30 + 2.5 = 32.5 at level 2, and the fraction is dropped.
  EXPECT_EQ(r.GetPriceToUpgradeTarget(), 32);
  EXPECT_EQ(r.GetPriceToUpgradeBoost(BoostType::Damage), 49);  // 40 + 460/49 = 49.39, truncated
  // The argument is the level reached, not the current one: 5 + 5.5 = 10.5 at level 2, cut to 10.
  EXPECT_EQ(r.GetRewardForGunLevel(2), 10);
  EXPECT_EQ(Resource::CurrentFireRateUsedCount(), 0);
  EXPECT_EQ(Resource::CurrentDamageRateUsedCount(), 0);
}

TEST_F(RapidshotTest, ExactDiamondsBuyEachKindOnceAndTooFewChangeNothing) {
  struct Kind {
    const char* key;
    // Member function pointers and lambdas both fit here, because std::function calls a member
    // pointer on its Resource argument.
    std::function<int(Resource&)> price, buy, level;
  };
  const std::vector<Kind> kinds = {
      {"Tap_Level_Gun", &Resource::GetPriceToUpgradeGun, &Resource::UnlockNextLevelForGun, &Resource::GetLevelForGun},
      {"Tap_Level_Target", &Resource::GetPriceToUpgradeTarget, &Resource::UnlockNextLevelForTarget,
       &Resource::GetLevelForTarget},
      {"Level_Boost_FireRate", [](Resource& r) { return r.GetPriceToUpgradeBoost(BoostType::FireRate); },
       [](Resource& r) { return r.UnlockNextLevelOfBoost(BoostType::FireRate); },
       [](Resource& r) { return r.GetLevelForBoost(BoostType::FireRate); }},
      {"Level_Boost_Damage", [](Resource& r) { return r.GetPriceToUpgradeBoost(BoostType::Damage); },
       [](Resource& r) { return r.UnlockNextLevelOfBoost(BoostType::Damage); },
       [](Resource& r) { return r.GetLevelForBoost(BoostType::Damage); }},
  };
  // One counter serves all three events, so a purchase that raised the wrong event as well as its
  // own would show as a step of two.
  int events = 0;
  resource->GunUnlocked.Add([&](Model::Gun) { ++events; });
  resource->TargetUnlocked.Add([&](Target) { ++events; });
  resource->BoostUnlocked.Add([&](Boost) { ++events; });
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.key);
    Resource& r = *resource;
    int price = k.price(r);
    ASSERT_GT(price, 0);
    int before = events;

    // One diamond short is the closest refusal: the result is -1, and the balance, the stored key
    // and the event count must stay as they were.
    ResourceManager::SetDiamonds(price - 1);
    EXPECT_EQ(k.buy(r), -1);
    EXPECT_EQ(ResourceManager::Diamonds(), price - 1);
    EXPECT_FALSE(PrefManager::HasKey(k.key));
    EXPECT_EQ(events, before);

    ResourceManager::SetDiamonds(price);
    EXPECT_EQ(k.buy(r), 2);
    EXPECT_EQ(ResourceManager::Diamonds(), 0);
    // The default of 0 differs from a fresh level, so a 2 can only come from a stored value.
    EXPECT_EQ(PrefManager::GetInt(k.key, 0), 2);
    EXPECT_EQ(k.level(r), 2);
    EXPECT_EQ(events, before + 1);
    EXPECT_GT(k.price(r), price) << "the next price is that of level 3";
  }
  EXPECT_EQ(resource->GetLevelForGun(), 2) << "buying one kind leaves the others alone";
}

TEST_F(RapidshotTest, PurchasesRaiseTheRecordOfTheNewLevelAndChargeThroughTheWallet) {
  std::vector<int> diamonds;
  ResourceManager::DiamondChanged.Add([&](int d) { diamonds.push_back(d); });
  std::vector<Target> targets;
  std::vector<Boost> boosts;
  std::vector<Model::Gun> guns;
  resource->TargetUnlocked.Add([&](Target t) { targets.push_back(t); });
  resource->BoostUnlocked.Add([&](Boost b) { boosts.push_back(b); });
  resource->GunUnlocked.Add([&](Model::Gun g) { guns.push_back(g); });
  // Set after subscribing, so this balance is the first entry in the recorded list.
  ResourceManager::SetDiamonds(1000);

  ASSERT_EQ(resource->UnlockNextLevelForTarget(), 2);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_FLOAT_EQ(targets[0].health, 200);  // 100 + 4900/49
  // The coins are a middle value plus and minus a variant: 20 + 980/49 = 40 and 5 + 49/49 = 6 at
  // level 2, giving 34 to 46.
  EXPECT_FLOAT_EQ(targets[0].rewardDetails.minAndMaxCoins.x, 40 - 6);
  EXPECT_FLOAT_EQ(targets[0].rewardDetails.minAndMaxCoins.y, 40 + 6);
  EXPECT_EQ(targets[0].targetTemplate, "Targets/Plate");

  ASSERT_EQ(resource->UnlockNextLevelOfBoost(BoostType::Damage), 2);
  ASSERT_EQ(boosts.size(), 1u);
  EXPECT_EQ(boosts[0].boostType, BoostType::Damage);
  EXPECT_EQ(boosts[0].level, 2);
  // Each boost number is cut on its own: time 10 + 1.5 = 11.5 gives 11, value 2 + 1.5 = 3.5 gives
  // 3, activation price 5 + 1.5 = 6.5 gives 6.
  EXPECT_EQ(boosts[0].time, 11);
  EXPECT_FLOAT_EQ(boosts[0].value, 3);
  EXPECT_EQ(boosts[0].activationPriceDiamond, 6);

  ASSERT_EQ(resource->UnlockNextLevelForGun(), 2);
  ASSERT_EQ(guns.size(), 1u);
  EXPECT_FLOAT_EQ(guns[0].damage, 20);
  // One entry for each purchase, 1000, 968, 919, 889, shows that each charge reaches the wallet's
  // listeners exactly once.
  EXPECT_EQ(diamonds, (std::vector<int>{1000, 1000 - 32, 1000 - 32 - 49, 1000 - 32 - 49 - 30}));
}

TEST_F(RapidshotTest, LevelsOutsideTheCurveRangeHoldItsEndsAndWholeNumbersTruncate) {
  // The level is written straight to the preferences, past any purchase, and the next GetGun
  // already uses it.
  PrefManager::SetInt("Tap_Level_Gun", 80);
  EXPECT_FLOAT_EQ(resource->GetGun().damage, 500);
  PrefManager::SetInt("Tap_Level_Gun", 0);
  EXPECT_FLOAT_EQ(resource->GetGun().damage, 10);

  // A value curve reading 1.9 at the level gives the factor 1; the time 7.99 gives 7 seconds.
  BoostProvider& fire = resource->_boostProviders[0];
  // Equal ends make the curve flat, so the stored level has no influence on the reading.
  fire._valueCurveValue = Ramp(1.9f, 1.9f);
  fire._timeCurveValue = Ramp(7.99f, 7.99f);
  Boost b = resource->GetBoost(BoostType::FireRate);
  EXPECT_FLOAT_EQ(b.value, 1);
  EXPECT_EQ(b.time, 7);
  // Rounding down would give -2. The factor may stay negative, unlike prices and rewards, which
  // stop at 0.
  fire._valueCurveValue = Ramp(-1.9f, -1.9f);
  EXPECT_FLOAT_EQ(resource->GetBoost(BoostType::FireRate).value, -1) << "toward zero, not down";
}

TEST_F(RapidshotTest, NegativeCurvesNeitherPayNegativeLootNorAddDiamondsOnPurchase) {
  auto& t = resource->_targetProvider;
  t._diamondRewardCurve = Ramp(2, 2);
  t._diamondVariantRewardCurve = Ramp(5, 5);  // (2 - 5, 2 + 5)
  // At level 1 the variant is 5, so the range would be -15 to -5; both ends are raised to 0.
  t._coinsRewardCurve = Ramp(-10, -10);
  Target target = resource->GetTarget();
  EXPECT_FLOAT_EQ(target.rewardDetails.minAndMaxDiamond.x, 0);
  EXPECT_FLOAT_EQ(target.rewardDetails.minAndMaxDiamond.y, 7);
  EXPECT_FLOAT_EQ(target.rewardDetails.minAndMaxCoins.x, 0);
  EXPECT_FLOAT_EQ(target.rewardDetails.minAndMaxCoins.y, 0);

  resource->_gunProvider._priceCurve = Ramp(-50, -50);
  resource->_gunProvider._rewardCurve = Ramp(-5, -5);
  resource->_boostProviders[1]._activationPriceValue = Ramp(-3, -3);
  EXPECT_EQ(resource->GetPriceToUpgradeGun(), 0);
  EXPECT_EQ(resource->GetRewardForGunLevel(2), 0);
  EXPECT_EQ(resource->GetBoost(BoostType::Damage).activationPriceDiamond, 0);
  // Charging the raw price of -50 would lift the balance from 12 to 62; a price of 0 lets the
  // purchase succeed and leaves 12.
  ResourceManager::SetDiamonds(12);
  EXPECT_EQ(resource->UnlockNextLevelForGun(), 2);
  EXPECT_EQ(ResourceManager::Diamonds(), 12);
}

TEST_F(RapidshotTest, HugeCurveValuesStayInsideTheIntRange) {
  struct Case {
    float value;
    int whole, amount;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Converting an out-of-range float or NaN to int is undefined in C++, so both helpers must
  // settle these before the cast. Whole keeps the sign and stops at the int limits, while
  // WholeAmount also turns negatives into 0.
  for (Case c : {Case{3e9f, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
                 Case{-3e9f, std::numeric_limits<int>::min(), 0}, Case{nan, 0, 0}, Case{-0.5f, 0, 0},
                 Case{41.999f, 41, 41}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Whole(c.value), c.whole);
    EXPECT_EQ(WholeAmount(c.value), c.amount);
  }
  // The price stops at the largest int, one more than the balance set below, so the purchase is
  // refused. A price that wrapped to a negative number would look affordable.
  resource->_targetProvider._priceCurve = Ramp(1e12f, 1e12f);
  ResourceManager::SetDiamonds(std::numeric_limits<int>::max() - 1);
  EXPECT_EQ(resource->UnlockNextLevelForTarget(), -1);
  EXPECT_EQ(ResourceManager::Diamonds(), std::numeric_limits<int>::max() - 1);
}

TEST_F(RapidshotTest, PaidDiamondsNeverGoNegativeNorWrap) {
  std::vector<int> raised;
  ResourceManager::DiamondChanged.Add([&](int d) { raised.push_back(d); });
  ResourceManager::SetDiamonds(10);
  Resource::PayDiamonds(5);
  // Zero and negative payments are ignored and raise no event, which is why the list goes straight
  // from 10 to 15.
  Resource::PayDiamonds(0);
  Resource::PayDiamonds(-40);
  EXPECT_EQ(ResourceManager::Diamonds(), 15);
  Resource::PayDiamonds(std::numeric_limits<int>::max());
  EXPECT_EQ(ResourceManager::Diamonds(), std::numeric_limits<int>::max());
  // The balance is already at its limit, so nothing changes and no fourth event is raised.
  Resource::PayDiamonds(1);
  EXPECT_EQ(raised, (std::vector<int>{10, 15, std::numeric_limits<int>::max()}));
}

TEST_F(RapidshotTest, BoostTypeWithoutProviderIsAnError) {
  // The fixture adds the FireRate provider first, so this leaves only Damage, which must still be
  // found by its type after moving to index 0.
  resource->_boostProviders.erase(resource->_boostProviders.begin());
  EXPECT_THROW(resource->GetBoost(BoostType::FireRate), InvalidOperationException);
  ResourceManager::SetDiamonds(1000);
  EXPECT_THROW(resource->UnlockNextLevelOfBoost(BoostType::FireRate), InvalidOperationException);
  // The missing provider has to be noticed before any diamonds are taken.
  EXPECT_EQ(ResourceManager::Diamonds(), 1000);
  EXPECT_NO_THROW(resource->GetBoost(BoostType::Damage));
}

TEST_F(RapidshotTest, LevelsAndCountersSurviveARestart) {
  ResourceManager::SetDiamonds(1000);
  resource->UnlockNextLevelForGun();
  resource->UnlockNextLevelForGun();
  Resource::SetCurrentFireRateUsedCount(3);
  Resource::SetCurrentDamageRateUsedCount(1);
  // The new manager is handed the same resource object, so what is tested is the return of the
  // stored levels, counters and diamonds.
  RestartManager()._rapidshotResource = resource.get();
  EXPECT_EQ(Resource::Current().GetLevelForGun(), 3);
  EXPECT_EQ(Resource::CurrentFireRateUsedCount(), 3);
  EXPECT_EQ(Resource::CurrentDamageRateUsedCount(), 1);
  EXPECT_EQ(ResourceManager::Diamonds(), 1000 - 30 - 41);
}

TEST_F(RapidshotTest, NoConfiguredResourceIsAClearError) {
  // The manager itself stays in place; only its resource is missing, and Current must throw
  // because it has no object to return a reference to.
  ResourceManager::Instance()->_rapidshotResource = nullptr;
  EXPECT_THROW(Resource::Current(), InvalidOperationException);
}

}  // namespace
}  // namespace fs::testing
