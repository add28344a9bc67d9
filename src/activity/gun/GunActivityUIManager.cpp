#include "activity/gun/GunActivityUIManager.h"

#include "activity/CameraController.h"
#include "activity/gun/LevelManagerSim.h"
#include "mechanics/gun/GunBuilder.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/data/TypeRegistry.h"
#include "ui/GameButtons.h"

namespace fs {

GunActivityUIManager::GunActivityUIManager(const GunActivityUIManager& other)
    : Build::UIManager(other), inspectModeBtn(other.inspectModeBtn), simulatorBtn(other.simulatorBtn), buildModeBtn(other.buildModeBtn) {}

LevelManagerSim* GunActivityUIManager::LevelManager() const { return LevelManagerSim::Instance(); }

void GunActivityUIManager::Init(InitParams params) {
  if (_initialized) return;
  _cameraController = params.cameraController;
  _gunBuilder = params.gunBuilder;
  // The build panel is initialised here once it exists; until then nothing is left to wait for.
  _initialized = true;
}

void GunActivityUIManager::OnEnable() { Build::LevelManager::OnModeChanged.Add(this, &GunActivityUIManager::OnModeChanged); }
void GunActivityUIManager::OnDisable() { Build::LevelManager::OnModeChanged.Remove(this, &GunActivityUIManager::OnModeChanged); }

void GunActivityUIManager::Start() {
  if (LevelManagerSim* manager = LevelManager()) OnModeChanged(manager->CurrentMode());
}

void GunActivityUIManager::OnModeChanged(Mode mode) {
  if (mode == _currentMode) return;
  if (_currentMode == Mode::BuildMode) ClearUndo();
  const Mode last = _currentMode;
  _currentMode = mode;
  OnChangeMode(last, mode);
}

namespace {
// The button keeps the flag; its background shows it in the button's configured colours.
void MarkSelected(SelectableButton* button, bool selected) {
  if (!button) return;
  button->SetSelected(selected);
  if (Image* background = button->GetComponent<Image>()) background->color = selected ? button->selectedColor : button->normalColor;
}
}  // namespace

void GunActivityUIManager::OnChangeMode(Mode lastMode, Mode currentMode) {
  MarkSelected(inspectModeBtn.Get(), currentMode == Mode::InspectMode);
  MarkSelected(simulatorBtn.Get(), currentMode == Mode::SimulationMode);
  MarkSelected(buildModeBtn.Get(), currentMode == Mode::BuildMode);
  // Old mode first, so the new mode's effects win.
  ApplyModeEffects(lastMode);
  ApplyModeEffects(currentMode);
}

void GunActivityUIManager::ApplyModeEffects(Mode mode) {
  LevelManagerSim* manager = LevelManager();
  switch (mode) {
    case Mode::InspectMode:
      if (manager) manager->SetButtonPosAnimator(1);
      break;
    case Mode::SimulationMode:
      if (manager) manager->SetButtonPosAnimator(2);
      Time::SetTimeScale(LevelManagerSim::StoredTimeScale());
      break;
    case Mode::BuildMode:
      if (manager) manager->SetButtonPosAnimator(3);
      break;
    case Mode::Other:
    case Mode::None:
      break;
  }
}

void GunActivityUIManager::OnClickModeBtn(Mode target) {
  if (_currentMode == target) return;
  OnModeChangeClicked.Invoke(target);
  if (target != Mode::SimulationMode) {
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.04f);
  }
}

void GunActivityUIManager::OnClickBackButton() {
  if (Back()) return;
  switch (_currentMode) {
    case Mode::InspectMode:
      OnClickSimulatorBtn();
      break;
    case Mode::BuildMode:
      BuildDone.Invoke();
      OnClickSimulatorBtn();
      break;
    default:
      if (LevelManagerSim* manager = LevelManager()) manager->ExitToSelectionScene();
      break;
  }
}

void GunActivityUIManager::SetModeButtonInteraction(bool interactable) {
  for (const Ref<SelectableButton>& b : {inspectModeBtn, simulatorBtn, buildModeBtn})
    if (SelectableButton* button = b.Get()) button->SetInteractable(interactable);
}

FS_REGISTER_COMPONENT(GunActivityUIManager) {
  type.Field("inspectModeBtn", &GunActivityUIManager::inspectModeBtn)
      .Field("simulatorBtn", &GunActivityUIManager::simulatorBtn)
      .Field("buildModeBtn", &GunActivityUIManager::buildModeBtn);
  type.Operation("OnClickInspectBtn", &GunActivityUIManager::OnClickInspectBtn)
      .Operation("OnClickSimulatorBtn", &GunActivityUIManager::OnClickSimulatorBtn)
      .Operation("OnClickBuildBtn", &GunActivityUIManager::OnClickBuildBtn)
      .Operation("OnClickBackButton", &GunActivityUIManager::OnClickBackButton);
}

}  // namespace fs
