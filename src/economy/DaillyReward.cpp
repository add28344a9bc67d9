/*
 * Shows the pending daily reward and pays it out. Show() copies the amount from the game manager
 * into the label and activates the panel; OnClickCollect() claims the reward and then deactivates
 * it, and Update() takes the same path for the Back key.
 */
#include "economy/DaillyReward.h"

#include <string>

#include "core/GameManager.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/EventSystem.h"

namespace fs {

void DaillyReward::SetCoins(int coins) {
  if (Label* l = _coinsTxt.Get()) l->SetText(std::to_string(coins));
  _coins = coins;
}

void DaillyReward::Show() {
  // Checked before anything is touched, so a refused call leaves both the amount and the panel's
  // visibility as they were.
  if (!GameManager::HasPendingDailyReward()) throw InvalidOperationException("No daily reward is pending");
  SetCoins(GameManager::PendingRewardValue());
  sceneObject().SetActive(true);
}

void DaillyReward::OnClickCollect() {
  GameManager::GetReward(false);
  sceneObject().SetActive(false);
}

// The panel's one answer is to collect: Back gives it, rather than leaving the scene under the panel.
void DaillyReward::Update() {
  if (BackKeyHolder::Panels().Take(EventSystem::BackKeyDown(), &BackKeyHolder::Questions())) OnClickCollect();
}

FS_REGISTER_COMPONENT(DaillyReward) {
  type.Field("_coinsTxt", &DaillyReward::_coinsTxt).Field("_coins", &DaillyReward::_coins);
  type.Operation("Show", &DaillyReward::Show).Operation("OnClickCollect", &DaillyReward::OnClickCollect);
}

}  // namespace fs
