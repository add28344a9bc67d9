// DaillyReward: the daily-reward panel's coin amount. Showing it for a pending reward and collecting
// it go through the game manager, which wires them when it exists.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/BackKeyHolder.h"
#include "platform/ui/Label.h"

namespace fs {

class DaillyReward : public Component {
  FS_COMPONENT(DaillyReward)

 public:
  Ref<Label> _coinsTxt;
  int _coins = 0;

  int Coins() const { return _coins; }
  void SetCoins(int coins);  // writes the decimal text into the label

  // Shows the panel with the pending amount; an invalid-operation error when nothing is pending.
  void Show();
  // Collects the reward (not doubled) and hides the panel; the Back key does the same.
  void OnClickCollect();

 protected:
  void Update() override;
  void OnEnable() override { BackKeyHolder::Panels().Shown(); }
  void OnDisable() override { BackKeyHolder::Panels().Hidden(); }
};

}  // namespace fs
