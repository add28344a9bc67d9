// SoldierUIManager: the soldier scene's interface. Inspect, Build and Screenshot each have a panel;
// a mode button first hides the panel that is up, then asks the scene for its mode, and the panel of
// the mode the scene settles on is shown. Back undoes an outfit step first, then leaves for the gun.
#pragma once

#include "activity/ActivityMode.h"
#include "activity/UIManager.h"
#include "platform/core/Object.h"

namespace fs {

class Animator;
class IGunPartBuild;
class CameraController;
class SceneObject;
class SelectableButton;
class ShowHideable;
class Soldier;
class SoldierLevelManager;

class SoldierUIManager : public Build::UIManager {
  FS_COMPONENT(SoldierUIManager)

 public:
  struct InitParams {
    Soldier* soldier = nullptr;
    CameraController* cameraController = nullptr;
  };

  // Configured.
  Ref<ShowHideable> _inspectorModePanel;
  Ref<ShowHideable> _buildPanel;       // the outfit panel
  Ref<ShowHideable> _screenShotPanel;  // the capture button's panel
  Ref<SelectableButton> _inspectModeBtn, _buildModeBtn, _screenShotBtn;
  Ref<Animator> _selectorAnimator;     // integer "Mode": 0 inspect, 1 build, 2 screenshot

  SoldierUIManager() = default;
  SoldierUIManager(const SoldierUIManager& other);

  void Init(InitParams params);  // once only
  bool Initialized() const { return _initialized; }
  Mode currentMode() const { return _currentMode; }
  ShowHideable* PanelOf(Mode mode) const;

  void OnClickInspectBtn() { OnClickModeBtn(Mode::InspectMode); }
  void OnClickBuildBtn() { OnClickModeBtn(Mode::BuildMode); }
  void OnClickScreenShotBtn() { OnClickModeBtn(Mode::Other); }
  void OnClickBackButton();
  void SetModeButtonInteraction(bool interactable) override;

 protected:
  void Start() override;
  void Update() override;  // the Back key, as the Back button
  void OnEnable() override;
  void OnDisable() override;
  void OnSubMenuStateChanged(ISubMenuContainer* container, bool showing);
  // The camera turns to the part whose strip opened, or back to the whole figure when it closed.
  void OnPartBuildSelectionChanged(IGunPartBuild* partBuild);

 private:
  SoldierLevelManager* LevelManager() const;
  void OnClickModeBtn(Mode target);
  void OnModeChanged(Mode mode);
  void ChangeMode(Mode lastMode, Mode currentMode);

  bool _initialized = false;
  Mode _currentMode = Mode::None;
  Ref<Soldier> _soldier;
  Ref<CameraController> _cameraController;
};

}  // namespace fs
