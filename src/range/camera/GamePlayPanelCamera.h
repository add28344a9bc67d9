// GamePlayPanelCamera: the camera range's panel: the first-person controls, the pause panel (time
// stands still while it shows; the Back key opens and closes it as the button does) and the way
// home to the gun scene with the gun and its slot.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "range/fps/FirstPersonControls.h"

namespace fs::GamePlay {

class GamePlayPanelCamera : public Component {
  FS_COMPONENT(GamePlayPanelCamera)

 public:
  Ref<FirstPersonControls> _controls;
  Ref<SceneObject> _pausePanel;

  bool IsPaused() const { return _pausePanel && _pausePanel->activeSelf(); }
  void OnPauseButtonClick();
  void OnHomeCLick();

 protected:
  void Update() override;
  void OnDestroy() override;
};

}  // namespace fs::GamePlay
