// GameOverPanel: the end of a stage: score against the points needed, targets, head and perfect shots, the coins paid (the
// reward row hidden when none were), "Next Stage" after a win with a stage after it or "Try Again!"
// after a loss, and the way back to the level chooser. Showing it sends "OnGameOver" to analytics.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace fs::GamePlay {

class GameOverPanel : public Component {
  FS_COMPONENT(GameOverPanel)

 public:
  Ref<Label> _titleTxt;
  Ref<Label> _scoreTxt;
  Ref<Label> _targetTxt;
  Ref<Label> _headShotTxt;
  Ref<Label> _perfectTxt;
  Ref<Label> _rewardTxt;
  Ref<Label> _neededTxt;  // the stage's points needed
  Ref<Label> _currentLevelTxt;
  Ref<SceneObject> _nextOrTryAgainBtn;
  Ref<Label> _nextOrTryAgainTxt;
  Ref<SceneObject> _rewardGroup;
  bool IsWin = false;

  // Fills the panel from the conductor's finished game and shows it.
  void Show(bool win);
  // The next stage after a win, the same one after a loss.
  void OnClickNextOrTryAgain();
  void OnClickMenu();

 private:
  int _nextLevelNo = 0;
};

}  // namespace fs::GamePlay
