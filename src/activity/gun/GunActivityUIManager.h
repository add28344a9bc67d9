// GunActivityUIManager: the gun scene's interface. Its mode buttons ask the scene manager for a
// mode (OnModeChangeClicked) and mirror the mode it settles on; Back undoes a build step first, then
// walks build → simulate → the selection scene. Until the mode panels exist, a mode has no panel.
#pragma once

#include "activity/ActivityMode.h"
#include "activity/UIManager.h"
#include "platform/core/Event.h"

namespace fs {

class CameraController;
class Gun;
class GunBuilder;
class LevelManagerSim;
class SelectableButton;

class GunActivityUIManager : public Build::UIManager {
  FS_COMPONENT(GunActivityUIManager)

 public:
  struct InitParams {
    GunBuilder* gunBuilder = nullptr;
    Gun* gun = nullptr;
    CameraController* cameraController = nullptr;
  };

  static inline Event<Mode> OnModeChangeClicked;
  static inline Event<> BuildDone;

  // Configured.
  Ref<SelectableButton> inspectModeBtn, simulatorBtn, buildModeBtn;

  GunActivityUIManager() = default;
  GunActivityUIManager(const GunActivityUIManager& other);

  void Init(InitParams params);  // once only
  bool Initialized() const { return _initialized; }
  Mode currentMode() const { return _currentMode; }
  CameraController* cameraController() const { return _cameraController.Get(); }
  GunBuilder* gunBuilder() const { return _gunBuilder.Get(); }
  LevelManagerSim* LevelManager() const;

  void OnClickInspectBtn() { OnClickModeBtn(Mode::InspectMode); }
  void OnClickSimulatorBtn() { OnClickModeBtn(Mode::SimulationMode); }
  void OnClickBuildBtn() { OnClickModeBtn(Mode::BuildMode); }
  void OnClickBackButton();
  void SetModeButtonInteraction(bool interactable) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnClickModeBtn(Mode target);
  void OnModeChanged(Mode mode);
  void OnChangeMode(Mode lastMode, Mode currentMode);
  void ApplyModeEffects(Mode mode);  // the button bar and, in simulation, the stored speed

  bool _initialized = false;
  Ref<CameraController> _cameraController;
  Ref<GunBuilder> _gunBuilder;
  Mode _currentMode = Mode::None;
};

}  // namespace fs
