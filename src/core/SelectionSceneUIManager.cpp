#include "core/SelectionSceneUIManager.h"

#include <string>

#include "core/GameManager.h"
#include "platform/core/Errors.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

void SelectionSceneUIManager::Start() {
  if (GameManager::HasPendingDailyReward()) ShowDailyReward();
}

void SelectionSceneUIManager::ShowDailyReward() {
  int amount = GameManager::PendingRewardValue();
  if (amount <= 0) throw InvalidOperationException("No daily reward is pending");
  if (Label* l = rewardAmountText.Get()) l->SetText(std::to_string(amount));
  if (SceneObject* p = dailyRewardPanel.Get()) p->SetActive(true);
}

void SelectionSceneUIManager::CollectDailyReward() {
  if (!GameManager::GetReward(false)) return;  // nothing paid: the panel stays with its offer
  if (SceneObject* p = dailyRewardPanel.Get()) p->SetActive(false);
}

FS_REGISTER_COMPONENT(SelectionSceneUIManager) {
  type.Field("dailyRewardPanel", &SelectionSceneUIManager::dailyRewardPanel).Field("rewardAmountText", &SelectionSceneUIManager::rewardAmountText);
  type.Operation("CollectDailyReward", &SelectionSceneUIManager::CollectDailyReward);
}

}  // namespace fs
