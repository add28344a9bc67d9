// The shipped tap-mode curves: levels 1-50 give sensible, growing numbers, and the one-time reward
// for reaching a level is always below the price paid for it.
#include <functional>
#include <string>
#include <vector>

#include "economy/EconomyTest.h"
#include "platform/data/Resources.h"
#include "rapidshot/Resource.h"

namespace fs::testing {
namespace {

using Rapidshot::Resource;
using namespace Rapidshot::Model;
namespace Model = Rapidshot::Model;

// Loads the resource from the source asset tree and walks its curves up to level 50, so the asset
// data itself is judged here and the fixture's straight lines play no part. One test reaches the
// resource through an instantiated manager, the others load it directly by name. Most expectations
// are relations, between neighbouring levels or between price and reward, so the curves can be
// retuned as long as those relations hold.
class RapidshotContentTest : public StoreTest {
 protected:
  Resources resources{FS_SOURCE_ASSETS};
};

TEST_F(RapidshotContentTest, TheManagerTemplateHoldsTheResourceWithBothBoosts) {
  const SceneObject* tmpl = resources.Template("Economy/ResourceManager");
  ASSERT_NE(tmpl, nullptr);
  Instantiate(*tmpl);
  Resource& r = Resource::Current();
  EXPECT_EQ(r.name(), "Rapidshot/Resource");
  // GetBoost throws for a type that has no provider, so not throwing shows that the list holds
  // both.
  EXPECT_NO_THROW(r.GetBoost(BoostType::FireRate));
  EXPECT_NO_THROW(r.GetBoost(BoostType::Damage));
}

TEST_F(RapidshotContentTest, RewardsStayBelowPricesAndPricesGrowOverFiftyLevels) {
  auto* r = resources.Load<Resource>("Rapidshot/Resource");
  ASSERT_NE(r, nullptr);
  struct Kind {
    std::string name;
    std::function<int(int)> price, reward;
  };
  std::vector<Kind> kinds = {
      {"gun", [&](int l) { return r->_gunProvider.GetPriceForLevel(l); }, [&](int l) { return r->GetRewardForGunLevel(l); }},
      {"target", [&](int l) { return r->_targetProvider.GetPriceForLevel(l); },
       [&](int l) { return r->GetRewardForTargetLevel(l); }},
  };
  // The lambdas keep references to elements of _boostProviders, so that list must not be resized
  // while kinds is in use.
  for (const auto& b : r->_boostProviders)
    kinds.push_back({BoostTypeName(b.boostType()), [&b](int l) { return b.GetPriceForLevel(l); },
                     [&b](int l) { return b.GetRewardForLevel(l); }});
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    int lastPrice = 0;
    // A fresh install already stands at level 1, so the first price ever paid is that of level 2.
    for (int level = 2; level <= 50; ++level) {
      SCOPED_TRACE(level);
      int price = k.price(level), reward = k.reward(level);
      // Equal neighbours are allowed: prices are cut to whole numbers, so a shallow stretch can
      // repeat one.
      EXPECT_GE(price, lastPrice);
      EXPECT_GT(price, 0);
      EXPECT_GT(reward, 0);
      EXPECT_LT(reward, price);
      lastPrice = price;
    }
    EXPECT_GT(k.price(50), 10 * k.price(2)) << "late levels cost far more than early ones";
  }
}

TEST_F(RapidshotContentTest, GunTargetAndBoostNumbersGrowWithTheLevel) {
  auto* r = resources.Load<Resource>("Rapidshot/Resource");
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->_boostProviders.size(), 2u);
  Model::Gun lastGun{};
  Target lastTarget{};
  for (int level = 1; level <= 50; ++level) {
    SCOPED_TRACE(level);
    Model::Gun g = r->_gunProvider.GetGun(level);
    Target t = r->_targetProvider.GetTarget(level);
    EXPECT_GE(g.damage, lastGun.damage);
    EXPECT_GE(t.health, lastTarget.health);
    EXPECT_GT(t.health, g.damage) << "a target takes more than one shot";
    EXPECT_GE(t.rewardDetails.minAndMaxCoins.x, 0);
    EXPECT_GT(t.rewardDetails.minAndMaxCoins.y, t.rewardDetails.minAndMaxCoins.x);
    EXPECT_GE(t.rewardDetails.minAndMaxDiamond.x, 0);
    EXPECT_GE(t.rewardDetails.minAndMaxDiamond.y, 1);
    for (const auto& p : r->_boostProviders) {
      Boost b = p.GetBoost(level);
      // The factor is cut to a whole number too, so a curve reading 1.9 would give 1 and fail
      // here.
      EXPECT_GE(b.value, 2) << BoostTypeName(p.boostType());
      EXPECT_GT(b.time, 0);
      EXPECT_GT(b.activationPriceDiamond, 0);
    }
    lastGun = g;
    lastTarget = t;
  }
}

}  // namespace
}  // namespace fs::testing
