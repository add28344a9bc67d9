// Rapidshot::Game::RewardPanel: the claim screen: a one-time diamond reward for every gun, target and
// boost level reached. Each kind keeps its highest claimed level in the preference store; a tile
// offers the next one while it is below the level reached.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/RewardTileUI.h"
#include "platform/ui/RectTransform.h"
#include "rapidshot/game/ModeComponent.h"

namespace fs::Rapidshot::Game {

class RewardPanel : public Component {
  FS_RAPIDSHOT_COMPONENT(RewardPanel)

 public:
  struct Reward {
    std::function<std::string()> Title;
    std::function<int()> Price;
    std::function<bool()> IsValue;
    std::function<bool()> Active;
    std::function<std::optional<float>()> Value, MaxValue;
    std::function<void()> ApplyReward;
  };

  std::string _rewardTileUITemplate;
  Ref<RectTransform> _content;

  const std::vector<Ref<RewardTileUI>>& Tiles() const { return _tiles; }

  // The claim level of a key ("gun_level" ...): the highest level whose reward was paid, 1 at first.
  static int ClaimLevel(const std::string& key);
  // Raises the claim level; a value not above the stored one is ignored.
  static void SetClaimLevel(const std::string& key, int level);
  // Pays the reward of the next level when it is below `reachedLevel`: the claim level is read again
  // and written before the diamonds are paid, so a second claim of the same level pays nothing.
  // Returns the diamonds paid.
  static int Claim(const std::string& key, int reachedLevel, const std::function<int(int level)>& rewardFor);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void OnTileClicked(RewardTileUI& tile);
  void Fill(size_t index);

  std::vector<Reward> _rewards;
  std::vector<Ref<RewardTileUI>> _tiles;
};

}  // namespace fs::Rapidshot::Game
