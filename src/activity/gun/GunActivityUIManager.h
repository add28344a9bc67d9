// GunActivityUIManager: the gun scene's interface. Its mode buttons ask the scene manager for a
// mode (OnModeChangeClicked), first hiding the current mode's panel (the build panel may ask to
// save), and mirror the mode it settles on: the selected button, the mode's panel, the exit buttons
// (simulation only). Back undoes a build step first, then leaves the aim view, then walks
// build → simulate → the selection scene. The camera tour borrows the screen through the temporary
// panel; a sub-menu of a mode panel locks the mode buttons.
#pragma once

#include "activity/ActivityMode.h"
#include "activity/UIManager.h"
#include "activity/gun/GunSceneExits.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace fs {

class CameraController;
class Gun;
class GunBuilder;
class IGunPartBuild;
class IShowHideable;
class InspectorModePanelScript;
class ISubMenuContainer;
class LevelManagerSim;
class SceneObject;
class SelectableButton;
class ShowHideable;
class SimulateModePanelScript;
class TempInteractionPanel;
class Transform;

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
  static constexpr const char* ON_DENY_FOREVER = "camera_permission";

  // Configured.
  Ref<InspectorModePanelScript> _inspectorModePanel;
  Ref<SimulateModePanelScript> _simulateModePanelScript;
  Ref<ShowHideable> _buildPanel;  // the build mode's panel: the gun's parts to choose from
  Ref<SelectableButton> inspectModeBtn, simulatorBtn, buildModeBtn;
  Ref<SelectableButton> shootingRangeBtn, cameraBtn, rapidshotBtn, soldierBtn;
  Ref<SceneObject> optionsPanel, mainInteractionPanel;

  GunActivityUIManager() = default;
  GunActivityUIManager(const GunActivityUIManager& other);

  void Init(InitParams params);  // once only
  bool Initialized() const { return _initialized; }
  Mode currentMode() const { return _currentMode; }
  CameraController* cameraController() const;
  GunBuilder* gunBuilder() const;
  LevelManagerSim* LevelManager() const;
  TempInteractionPanel* tempInteractionPanel() const;
  InspectorModePanelScript* inspectorModePanelScript() const;
  SimulateModePanelScript* simulateModePanelScript() const;

  // What the exit buttons show for the gun of the scene in `mode`.
  ExitFacts ExitFactsFor(Mode mode) const;

  void OnClickInspectBtn() { OnClickModeBtn(Mode::InspectMode); }
  void OnClickSimulatorBtn() { OnClickModeBtn(Mode::SimulationMode); }
  void OnClickBuildBtn() { OnClickModeBtn(Mode::BuildMode); }
  void OnClickShootingRange();
  void OnClickRapidshot();
  void OnClickShootingCamera();
  void GoToSoliderBuild();
  void OnClickBackButton();
  void OpenOptions();
  void CloseOptions();
  void HideCurrentPanel(std::function<void()> onFinished);
  // Build mode's part focus: the camera turns to the chosen part and glides to its camera point;
  // with no part (the part list closed) it goes back to the whole gun. The build panel calls it
  // when its part selection changes.
  void FocusPart(Transform* target, Transform* cameraPoint);
  // The same for a part builder chosen in the build panel (none: the part list was closed).
  void OnPartBuildSelectionChanged(IGunPartBuild* partBuild);
  void SetModeButtonInteraction(bool interactable) override;

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTempInteractionEnded() override;

 private:
  void OnClickModeBtn(Mode target);
  void OnModeChanged(Mode mode);
  void OnChangeMode(Mode lastMode, Mode currentMode);
  IShowHideable* GetPanelForMode(Mode mode);  // also sets the button bar and, in simulation, the speed
  void ShowExitButtons(Mode mode);
  void OnSubMenuStateChanged(ISubMenuContainer* container, bool showing);
  std::vector<ISubMenuContainer*> SubMenuContainers() const;

  bool _initialized = false;
  Ref<CameraController> _cameraController;
  Ref<GunBuilder> _gunBuilder;
  Mode _currentMode = Mode::None;
};

}  // namespace fs
