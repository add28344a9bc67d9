// The tap mode's rules: the gun's shots, magazine and wait, the target's damage and death, the
// conductor's loot, respawn, boosts and target swap, and what it leaves behind when the scene goes.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "mechanics/gun/Gun.h"
#include "persistence/PrefManager.h"
#include "platform/core/Time.h"
#include "rapidshot/SceneFixture.h"

namespace fs::testing {
namespace {

using Game::LevelManager;

// Works up from single parts to the whole mode: first a target or a gun made by the fixture, then
// the conductor, which sets up both from the resource's models. A gun's shot yields a ShootInfo, a
// target turns one into lost health, and the conductor answers a death with loot and a respawn.
// Purchases go through the resource, whose events reach the conductor. Loot and target changes are
// announced on events of the LevelManager class itself, so tests subscribe without an instance.
TEST_F(RapidshotSceneTest, TargetLosesHealthPerHitAndDiesOnceAtZero) {
  Game::Target& target = MakeTarget(Vector3(3, 0, 0), 100);
  int died = 0;
  target.Died.Add([&died] { ++died; });
  // Each pair is health left and deaths so far. The fourth hit takes 30 from 10 and health stops
  // at 0 instead of going to -20.
  const std::vector<std::pair<float, int>> afterEachHit = {{70, 0}, {40, 0}, {10, 0}, {0, 1}};
  for (const auto& [health, deaths] : afterEachHit) {
    target.Shoot(ShootInfo{Vector2(3, 0), 30});
    EXPECT_FLOAT_EQ(target.CurrentHealth(), health);
    EXPECT_EQ(died, deaths);
  }
  EXPECT_TRUE(target.IsDied());
  target.Shoot(ShootInfo{Vector2(3, 0), 30});  // a dead target takes nothing and does not die again
  EXPECT_EQ(died, 1);
  target.ReSpawn();
  EXPECT_FALSE(target.IsDied());
  EXPECT_FLOAT_EQ(target.CurrentHealth(), 100);
}

TEST_F(RapidshotSceneTest, TargetWithoutATemplateRefusesToStart) {
  auto& target = SceneObject::Create("Bare").AddComponent<Game::Target>();
  try {
    target.Init();
    FAIL() << "a target without a model started";
  } catch (const InvalidOperationException& e) {
    // The text is compared word for word, so rewording the exception breaks this test.
    EXPECT_STREQ(e.what(), "You have Set Model Before Initialize");
  }
  EXPECT_FALSE(target.Initialized());
}

TEST_F(RapidshotSceneTest, HitsKnockTheTargetBackAndItReturnsToItsPlace) {
  Game::Target& target = MakeTarget(Vector3(3, 0, 0), 100);
  // A damage of 1 out of 100 keeps the target alive, so only the knock-back is at work.
  target.Shoot(ShootInfo{Vector2(3, 0), 1});
  EXPECT_EQ(target.CurrentState(), Game::Target::State::MovingForward);
  Step(6);
  EXPECT_GT(target.transform().position().x, 3.0f);
  Step(60);
  EXPECT_EQ(target.CurrentState(), Game::Target::State::Normal);
  // The comparison is exact: the target must end on its stored place, or small errors would add up
  // over many hits.
  EXPECT_EQ(target.transform().position(), Vector3(3, 0, 0));
}

TEST_F(RapidshotSceneTest, AMissSpendsNoRoundAndStartsNoWait) {
  Rapidshot::Gun& gun = MakeGun(Vector3(0, 0, 0));
  EXPECT_FALSE(gun.Shoot().has_value());
  EXPECT_EQ(gun.CurrentBullet(), 10);
  MakeTarget(Vector3(4, 0, 0), 100);
  std::optional<ShootInfo> hit = gun.Shoot();  // at once: the miss started no wait
  ASSERT_TRUE(hit.has_value());
  // The reported point is where the ray meets the plate, 1 unit before the target's centre at x =
  // 4, not the centre itself.
  EXPECT_NEAR(hit->ShootPosition.x, 3, 1e-4);  // the plate's left edge
  EXPECT_FLOAT_EQ(hit->Damage, resource->GetGun().damage);
  EXPECT_EQ(gun.CurrentBullet(), 9);
  EXPECT_EQ(gun.CurrentFireState(), Rapidshot::Gun::FireState::MovingForward);
}

TEST_F(RapidshotSceneTest, TheGunWaitsItsFireRateAndReloadsAfterTheLastRound) {
  Rapidshot::Gun& gun = MakeGun(Vector3(0, 0, 0));
  // Health far above ten shots' damage keeps a death from interfering.
  MakeTarget(Vector3(4, 0, 0), 1e6f);
  std::vector<bool> reloads;
  gun.ReloadStateChanged.Add([&reloads](Rapidshot::Gun*, bool on) { reloads.push_back(on); });
  ASSERT_TRUE(gun.Shoot().has_value());
  EXPECT_FALSE(gun.Shoot().has_value()) << "a second shot inside the fire rate";
  for (int shot = 2; shot <= 10; ++shot) {
    // 7 frames are 0.117 s; 6 would be exactly 0.1 s, where rounding could decide.
    Step(7);  // just over 0.1 s
    ASSERT_TRUE(gun.Shoot().has_value()) << "shot " << shot;
  }
  EXPECT_EQ(gun.CurrentBullet(), 0);
  // The last round starts the reload by itself; no further call or tap is needed.
  EXPECT_TRUE(gun.Reloading());
  EXPECT_EQ(reloads, std::vector<bool>{true});
  Step(30);
  EXPECT_FALSE(gun.Shoot().has_value()) << "a shot during the reload";
  ASSERT_TRUE(gun.ReloadNormalized().has_value());
  // Progress runs as elapsed time over reload time, and 30 frames are 0.5 s.
  EXPECT_NEAR(*gun.ReloadNormalized(), 0.5f / gun.ReloadTime(), 0.01f);
  // The rest of the reload plus 2 frames of margin. A reload of 1.5 s, for example, would give 90
  // - 30 + 2 = 62 frames.
  Step(static_cast<int>(gun.ReloadTime() * 60) - 30 + 2);
  EXPECT_FALSE(gun.Reloading());
  EXPECT_EQ(gun.CurrentBullet(), 10);
  EXPECT_EQ(reloads, (std::vector<bool>{true, false}));
  EXPECT_TRUE(gun.Shoot().has_value());
}

TEST_F(RapidshotSceneTest, TheFireRateBoostShortensTheWaitAndAZeroFactorRemovesIt) {
  Rapidshot::Gun& gun = MakeGun(Vector3(0, 0, 0));
  const float factor = resource->GetBoost(BoostType::FireRate).value;
  ASSERT_GT(factor, 1);
  gun.SetFireRateBoost(true);
  // The factor divides the wait: a factor of 2 would halve it.
  EXPECT_FLOAT_EQ(gun.FireRate(), gun._normalFireRate / factor);
  // The value is changed while the boost is on, without switching it again, so the gun has to use
  // the current value. A factor of 0 must mean no wait, not an endless one from the division.
  for (auto& p : resource->_boostProviders)
    if (p.boostType() == BoostType::FireRate) p._valueCurveValue = Ramp(0, 0);
  MakeTarget(Vector3(4, 0, 0), 1e6f);
  EXPECT_TRUE(gun.Shoot().has_value());
  EXPECT_TRUE(gun.Shoot().has_value()) << "no wait between shots";
  gun.SetFireRateBoost(false);
  EXPECT_FLOAT_EQ(gun.FireRate(), gun._normalFireRate);
}

TEST_F(RapidshotSceneTest, TheConductorPutsUpTheBuiltGunEnlargedAndTheTargetOfTheLevel) {
  LevelManager& conductor = StartConductor();
  ASSERT_EQ(conductor.CurrentState(), LevelManager::State::Playing);
  SceneObject* gun = SceneObject::Find("Gun_1_0");
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->transform().localScale(), Vector3(4, 4, 4));
  Rapidshot::Gun* tapGun = conductor.GetPlayer()->FirstGun();
  ASSERT_NE(tapGun, nullptr);
  // The conductor must use the tap gun that belongs to the built gun, not a second one beside it.
  EXPECT_EQ(tapGun, gun->GetComponent<::fs::Gun>()->Rapidshot());
  EXPECT_EQ(tapGun->MaxBullet(), tapGun->CurrentBullet());
  EXPECT_GT(tapGun->MaxBullet(), 0);
  ASSERT_NE(conductor.GetTarget(), nullptr);
  EXPECT_FLOAT_EQ(conductor.GetTarget()->MaxHealth(), resource->GetTarget().health);
  // Every tap's ray meets the target, spread included.
  for (int shot = 0; shot < 5; ++shot) {
    EXPECT_TRUE(tapGun->Shoot().has_value()) << "shot " << shot;
    Step(7);
  }
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(RapidshotSceneTest, AKilledTargetThrowsCoinsAndDiamondsInItsRangesAndIsBackAtOnce) {
  LevelManager& conductor = StartConductor();
  std::vector<std::vector<LevelManager::Reward>> throws;
  LevelManager::ThrewRewards.Add([&throws](std::vector<LevelManager::Reward> r) { throws.push_back(std::move(r)); });
  Game::Target* target = conductor.GetTarget();
  ASSERT_NE(target, nullptr);
  const Model::Target model = resource->GetTarget();
  for (int kill = 0; kill < 20; ++kill) {
    // Damage equal to the full health makes every hit a kill.
    target->Shoot(ShootInfo{Vector2(3, 0), model.health});
    // No frame has passed: the conductor respawns the target while the death is being handled, so
    // it is alive again when Shoot() returns.
    EXPECT_FALSE(target->IsDied());
    EXPECT_FLOAT_EQ(target->CurrentHealth(), model.health);
  }
  ASSERT_EQ(throws.size(), 20u);
  for (const auto& t : throws) {
    // Both rewards come in one throw in a fixed order, coins first, and the checks below index by
    // it.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].first, CurrencyType::Coin);
    EXPECT_GE(t[0].second, static_cast<int>(model.rewardDetails.minAndMaxCoins.x));
    EXPECT_LE(t[0].second, static_cast<int>(model.rewardDetails.minAndMaxCoins.y));
    EXPECT_EQ(t[1].first, CurrencyType::Diamond);
    EXPECT_GE(t[1].second, static_cast<int>(model.rewardDetails.minAndMaxDiamond.x));
    EXPECT_LE(t[1].second, static_cast<int>(model.rewardDetails.minAndMaxDiamond.y));
  }
}

TEST_F(RapidshotSceneTest, LootThatComesToNothingThrowsNoPickup) {
  // The variant is larger than the reward: the drawn amounts are often 0 and must never be negative.
  resource->_targetProvider._diamondRewardCurve = Ramp(1, 1);
  resource->_targetProvider._diamondVariantRewardCurve = Ramp(6, 6);
  resource->_targetProvider._coinsRewardCurve = Ramp(0, 0);
  resource->_targetProvider._coinsVariantRewardCurve = Ramp(0, 0);
  LevelManager& conductor = StartConductor();
  std::vector<LevelManager::Reward> thrown;
  int raises = 0;
  LevelManager::ThrewRewards.Add([&](std::vector<LevelManager::Reward> r) {
    ++raises;
    thrown.insert(thrown.end(), r.begin(), r.end());
  });
  for (int kill = 0; kill < 40; ++kill) conductor.GetTarget()->Shoot(ShootInfo{Vector2(3, 0), 1e9f});
  EXPECT_GT(raises, 0);
  // Fewer raises than kills shows that a kill without loot raises no event at all, not one with an
  // empty list.
  EXPECT_LT(raises, 40);
  for (const auto& [currency, amount] : thrown) {
    EXPECT_EQ(currency, CurrencyType::Diamond);
    EXPECT_GT(amount, 0);
    EXPECT_LE(amount, 7);
  }
}

TEST_F(RapidshotSceneTest, ADamageBoostMultipliesDamageForItsTimeAndIsRefusedWhileOn) {
  LevelManager& conductor = StartConductor();
  Rapidshot::Gun* gun = conductor.GetPlayer()->FirstGun();
  ASSERT_NE(gun, nullptr);
  // The normal damage is read before the boost so that it can serve for both the multiplied value
  // and the return to it.
  const float normal = gun->FireDamage();
  const Model::Boost boost = resource->GetBoost(BoostType::Damage);
  conductor.ActivateBoost(BoostType::Damage);
  EXPECT_TRUE(conductor.GetPlayer()->DamageBoost());
  EXPECT_FLOAT_EQ(gun->FireDamage(), normal * boost.value);
  EXPECT_THROW(conductor.ActivateBoost(BoostType::Damage), InvalidOperationException);
  // The refused second activation must not count as a use, so the counter stays at 1 after two
  // calls.
  EXPECT_EQ(Resource::CurrentDamageRateUsedCount(), 1);
  EXPECT_EQ(Resource::CurrentFireRateUsedCount(), 0);
  // Stops 2 frames before the boost ends; the next 4 go 2 frames past it. For 10 s that would be
  // frames 598 and 602.
  Step(boost.time * 60 - 2);
  EXPECT_TRUE(conductor.GetBoost(BoostType::Damage)->Active());
  Step(4);
  EXPECT_FALSE(conductor.GetBoost(BoostType::Damage)->Active());
  EXPECT_FALSE(conductor.GetPlayer()->DamageBoost());
  EXPECT_FLOAT_EQ(gun->FireDamage(), normal);
}

TEST_F(RapidshotSceneTest, ABoughtTargetLevelReplacesTheTargetAtOnce) {
  LevelManager& conductor = StartConductor();
  Game::Target* old = conductor.GetTarget();
  ASSERT_NE(old, nullptr);
  std::vector<Game::Target*> changes;
  LevelManager::TargetChanged.Add([&changes](Game::Target* t) { changes.push_back(t); });
  // Exactly the price is put in the purse, so the purchase also shows that having just enough
  // suffices.
  ResourceManager::SetDiamonds(resource->GetPriceToUpgradeTarget());
  ASSERT_EQ(resource->UnlockNextLevelForTarget(), 2);
  // No step in between: the swap has to happen inside the purchase call, through the resource's
  // event.
  Game::Target* fresh = conductor.GetTarget();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(changes, std::vector<Game::Target*>{fresh});
  EXPECT_FLOAT_EQ(fresh->CurrentHealth(), resource->GetTarget().health);
  EXPECT_GT(fresh->MaxHealth(), 100);
  // The old target still exists until the frame ends, so the Ref can be taken here, and the
  // address comparison above cannot be fooled by reused memory.
  Ref<Game::Target> oldRef(old);
  Step();
  EXPECT_EQ(oldRef.Get(), nullptr);
}

TEST_F(RapidshotSceneTest, ALeftSceneLeavesNothingOnTheResourcesEvents) {
  // Entering more than once shows up leftovers: a handler that stayed behind would push the next
  // entry's count above 2 or 1.
  for (int entry = 0; entry < 3; ++entry) {
    LevelManager& conductor = StartConductor();
    EXPECT_EQ(resource->BoostUnlocked.HandlerCount(), 2u);
    EXPECT_EQ(resource->TargetUnlocked.HandlerCount(), 1u);
    // Immediate destruction lets the counts be read without a step.
    DestroyImmediate(&conductor.sceneObject());
    EXPECT_EQ(resource->BoostUnlocked.HandlerCount(), 0u);
    EXPECT_EQ(resource->TargetUnlocked.HandlerCount(), 0u);
  }
  ResourceManager::SetDiamonds(resource->GetPriceToUpgradeBoost(BoostType::FireRate));
  // With the conductors gone, a purchase still has to work and must not reach a destroyed object.
  EXPECT_EQ(resource->UnlockNextLevelOfBoost(BoostType::FireRate), 2);
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(RapidshotSceneTest, EnteringFromSlowMotionPlaysAtFullSpeed) {
  // The time scale is global and outlives a scene, so the conductor has to reset it when it
  // starts.
  Time::SetTimeScale(0.2f);
  StartConductor();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace fs::testing
