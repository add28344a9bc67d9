// UIManager: the range scene's screens. At a game over it closes the in-game panel (and a pause
// left open, so time runs again) and shows the game-over panel; a won game also counts towards the
// interstitial advertisement.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "range/game/GameOverPanel.h"
#include "range/game/GamePlayPanel.h"

namespace fs::GamePlay {

class UIManager : public Component {
  FS_COMPONENT(UIManager)

 public:
  Ref<GamePlayPanel> _gamePlayPanel;
  Ref<GameOverPanel> _gameOverPanel;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameOver(bool win);
  static void CountWonGame();

  EventToken _gameOverToken;
  EventToken _wonToken;
};

}  // namespace fs::GamePlay
