// SelectionSceneUIManager: on the gun-selection scene, shows the daily-reward panel with the pending
// amount when a reward is waiting; its collect button pays it and closes the panel.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace fs {

class SelectionSceneUIManager : public Component {
  FS_COMPONENT(SelectionSceneUIManager)

 public:
  Ref<SceneObject> dailyRewardPanel;
  Ref<Label> rewardAmountText;

  void ShowDailyReward();  // refuses (InvalidOperationException) when nothing is pending
  void CollectDailyReward();

 protected:
  void Start() override;
};

}  // namespace fs
