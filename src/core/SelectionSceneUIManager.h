// SelectionSceneUIManager: on the gun-selection scene, shows the shared daily-reward panel when a
// reward is waiting. The panel belongs to the persistent shared interface; the scene names it by its
// path there and asks it to "Show", so the game core needs no link to the economy that owns it.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace fs {

class SelectionSceneUIManager : public Component {
  FS_COMPONENT(SelectionSceneUIManager)

 public:
  std::string sharedDailyRewardPanel;  // path among the persistent objects, "SharedUI/DailyReward"

  // Refuses (InvalidOperationException) when nothing is pending; logs an error when the panel is missing.
  void ShowDailyReward();

 protected:
  void Start() override;
};

}  // namespace fs
