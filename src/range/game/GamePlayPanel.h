// GamePlayPanel: the in-game panel: stage, score against the points needed, the clock (timed stages
// only), the first-person controls and the pause panel. Pausing stops time; the Back key pauses and
// resumes as the button does. Only a game being played can be paused, so a game over never waits
// behind a pause.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "range/fps/FirstPersonControls.h"

namespace fs::GamePlay {

class GamePlayPanel : public Component {
  FS_COMPONENT(GamePlayPanel)

 public:
  Ref<Label> _scoreTxt;
  Ref<Label> _timerTxt;
  Ref<Label> _currentLevelText;
  Ref<SceneObject> _pausePanel;
  Ref<FirstPersonControls> _controls;  // fire, aim, reload, bullets, sensitivity

  bool IsPaused() const { return _pausePanel && _pausePanel->activeSelf(); }
  void OnPauseButtonClick();
  void OnResumeClick();
  // Time runs again and the same stage starts over.
  void OnRestartCLick();
  // Time runs again and the level chooser opens.
  void OnHomeCLick();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Fills the labels and follows the score once the conductor has loaded the game (whichever of
  // the two starts first).
  void Bind();
  void SetPaused(bool paused);
  void FillScore(int score);

  bool _subscribed = false;
};

}  // namespace fs::GamePlay
