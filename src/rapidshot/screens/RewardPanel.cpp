/*
 * Offers level rewards as tiles and pays each level once. Awake describes four kinds of reward as
 * sets of callbacks and builds a tile for each; Fill runs those callbacks to produce what a tile
 * displays. A click goes through the tile's stored index to ApplyReward, which calls Claim, and
 * the tile is then filled again. The claimed levels live in the preference store and not in the
 * panel, so they are read anew each time.
 */
#include "rapidshot/screens/RewardPanel.h"

#include <limits>

#include "persistence/Keys.h"
#include "persistence/PrefManager.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "rapidshot/Resource.h"
#include "rapidshot/game/Templates.h"

namespace fs::Rapidshot::Game {

int RewardPanel::ClaimLevel(const std::string& key) {
  return PrefManager::GetInt(PrefKeys::RewardLevel(key), PrefKeys::RewardLevelDefault);
}

void RewardPanel::SetClaimLevel(const std::string& key, int level) {
  if (level > ClaimLevel(key)) PrefManager::SetInt(PrefKeys::RewardLevel(key), level);
}

int RewardPanel::Claim(const std::string& key, int reachedLevel, const std::function<int(int)>& rewardFor) {
  const int claimed = ClaimLevel(key);
  // Nothing is paid once the claims have caught up, and the second test keeps claimed + 1 from
  // overflowing. One call claims one level: with 1 claimed and 3 reached, the first call pays for
  // level 2, the second for level 3 and the third returns 0.
  if (claimed >= reachedLevel || claimed == std::numeric_limits<int>::max()) return 0;
  SetClaimLevel(key, claimed + 1);
  const int amount = rewardFor(claimed + 1);
  Resource::PayDiamonds(amount);
  return amount > 0 ? amount : 0;
}

namespace {

// One kind of level reward: its title word, claim key, reached level and reward per level.
RewardPanel::Reward LevelReward(std::string word, std::string key, std::function<int()> reached,
                                std::function<int(int)> rewardFor) {
  // Read from the store on each call, so title and price move on after a claim: with level 1
  // claimed the gun tile reads "Gun Level 2". The key is captured by value because the callbacks
  // outlive this function.
  auto next = [key] { return RewardPanel::ClaimLevel(key) + 1; };
  // The values fill Reward by position, so their order must match the order of its fields.
  return {[word, next] { return word + " Level " + std::to_string(next()); },
          [rewardFor, next] { return rewardFor(next()); },
          [] { return false; },
          [key, reached] { return RewardPanel::ClaimLevel(key) < reached(); },
          [] { return std::nullopt; },
          [] { return std::nullopt; },
          [key, reached, rewardFor] { RewardPanel::Claim(key, reached(), rewardFor); }};
}

}  // namespace

void RewardPanel::Awake() {
  // Fetches the current Resource whenever a callback runs, instead of keeping the one that was
  // current during Awake.
  auto r = [] { return &Resource::Current(); };
  _rewards = {
      LevelReward("Gun", "gun_level", [r] { return r()->GetLevelForGun(); },
                  [r](int l) { return r()->GetRewardForGunLevel(l); }),
      LevelReward("Target", "target_level", [r] { return r()->GetLevelForTarget(); },
                  [r](int l) { return r()->GetRewardForTargetLevel(l); }),
      LevelReward("FireRate", "fireRate_level", [r] { return r()->GetLevelForBoost(BoostType::FireRate); },
                  [r](int l) { return r()->GetRewardForBoost(BoostType::FireRate, l); }),
      LevelReward("DamageRate", "damageRate_level", [r] { return r()->GetLevelForBoost(BoostType::Damage); },
                  [r](int l) { return r()->GetRewardForBoost(BoostType::Damage, l); }),
  };
  if (!_content) return;
  for (size_t i = 0; i < _rewards.size(); ++i) {
    SceneObject* placed = PutUpUnder(_rewardTileUITemplate, _content->transform());
    RewardTileUI* tile = placed ? placed->GetComponent<RewardTileUI>() : nullptr;
    if (!tile) continue;
    placed->SetName("Tile" + std::to_string(i));
    tile->Clicked.Add(this, &RewardPanel::OnTileClicked);
    _tiles.emplace_back(tile);
    Fill(i);
  }
}

void RewardPanel::Fill(size_t index) {
  RewardTileUI* tile = index < _tiles.size() ? _tiles[index].Get() : nullptr;
  if (!tile) return;
  const Reward& reward = _rewards[index];
  // The index travels in Extra and comes back in OnTileClicked. It must stay a size_t there,
  // because any_cast throws on a different type.
  tile->SetMViewModel({reward.Title(), reward.Price(), reward.IsValue(), reward.Value().value_or(0),
                       reward.MaxValue().value_or(0), index, reward.Active()});
}

void RewardPanel::OnEnable() {
  // Levels bought since the screen was last open are claimable as soon as it opens again.
  for (size_t i = 0; i < _tiles.size(); ++i) Fill(i);
}

void RewardPanel::OnTileClicked(RewardTileUI& tile) {
  const size_t index = std::any_cast<size_t>(tile.MViewModel().Extra);
  if (index >= _rewards.size()) return;
  // Claim compares the levels itself, so a click on a tile with nothing to claim pays nothing.
  // Only this tile is refilled, since each kind has its own claim key.
  _rewards[index].ApplyReward();
  Fill(index);
}

FS_REGISTER_COMPONENT(RewardPanel) {
  type.Field("_rewardTileUITemplate", &RewardPanel::_rewardTileUITemplate).Field("_content", &RewardPanel::_content);
}

}  // namespace fs::Rapidshot::Game
