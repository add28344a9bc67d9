// Rapidshot::Game::UIManager: the tap mode's three screens. The upgrade and claim screens sit over the
// play panel; each is built the first time it opens and afterwards only shown and hidden.
#pragma once

#include "platform/core/SceneObject.h"
#include "rapidshot/game/ModeComponent.h"
#include "rapidshot/screens/GamePlayPanel.h"
#include "rapidshot/screens/RewardPanel.h"
#include "rapidshot/screens/UpgradePanel.h"

namespace fs::Rapidshot::Game {

class UIManager : public Component {
  FS_RAPIDSHOT_COMPONENT(UIManager)

 public:
  static inline Ref<UIManager> Instance;

  Ref<GamePlayPanel> _gamePlayPanel;
  Ref<::fs::UpgradePanel> _upgradePanel;
  Ref<RewardPanel> _rewardPanel;

  ::fs::UpgradePanel* GetUpgradePanel() const { return _upgradePanel.Get(); }
  RewardPanel* GetRewardPanel() const { return _rewardPanel.Get(); }

  static void ShowUpgradePanel();
  static void ShowRewardPanel();
  // Closes whichever screen is over the play panel.
  void HidePanels();
  bool PanelShowing() const;  // a screen is over the play panel

 protected:
  void Awake() override { Instance = this; }
  void OnDestroy() override;
};

}  // namespace fs::Rapidshot::Game
