#include "economy/DaillyReward.h"

#include <string>

#include "platform/data/TypeRegistry.h"

namespace fs {

void DaillyReward::SetCoins(int coins) {
  if (Label* l = _coinsTxt.Get()) l->SetText(std::to_string(coins));
  _coins = coins;
}

FS_REGISTER_COMPONENT(DaillyReward) { type.Field("_coinsTxt", &DaillyReward::_coinsTxt).Field("_coins", &DaillyReward::_coins); }

}  // namespace fs
