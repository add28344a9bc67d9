/*
 * Turns button presses and the back key into mode changes and keeps the screen in step with the
 * mode that results. A click hides the current panel, then fires OnModeChangeClicked; the answer
 * comes back through Build::LevelManager::OnModeChanged, where _currentMode is stored and
 * OnChangeMode redraws buttons, exits and panels. Hiding can take a while, so the rest of a switch
 * runs in callbacks that hold a Ref and check it again. Init must supply the camera controller and
 * the gun builder before part focus can work.
 */
#include "activity/gun/GunActivityUIManager.h"

#include "activity/CameraController.h"
#include "activity/build/BuildPanelScript.h"
#include "activity/TempInteractionPanel.h"
#include "activity/gun/AimAndTourPanel.h"
#include "activity/gun/LevelManagerSim.h"
#include "activity/gun/SimulateModePanelScript.h"
#include "mechanics/gun/GunBuilder.h"
#include "persistence/Keys.h"
#include "persistence/PrefManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/DeviceCamera.h"
#include "platform/services/Permissions.h"
#include "platform/services/Services.h"
#include "platform/ui/BackKeyHolder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "ui/GameButtons.h"
#include "ui/ShowHideable.h"

namespace fs {

// _initialized, _cameraController, _gunBuilder and _currentMode are not copied, so a copy starts
// in Mode::None and needs its own Init.
GunActivityUIManager::GunActivityUIManager(const GunActivityUIManager& other)
    : Build::UIManager(other),
      _inspectorModePanel(other._inspectorModePanel),
      _simulateModePanelScript(other._simulateModePanelScript),
      _buildPanel(other._buildPanel),
      inspectModeBtn(other.inspectModeBtn),
      simulatorBtn(other.simulatorBtn),
      buildModeBtn(other.buildModeBtn),
      shootingRangeBtn(other.shootingRangeBtn),
      cameraBtn(other.cameraBtn),
      rapidshotBtn(other.rapidshotBtn),
      soldierBtn(other.soldierBtn),
      optionsPanel(other.optionsPanel),
      mainInteractionPanel(other.mainInteractionPanel) {}

LevelManagerSim* GunActivityUIManager::LevelManager() const { return LevelManagerSim::Instance(); }
CameraController* GunActivityUIManager::cameraController() const { return _cameraController.Get(); }
GunBuilder* GunActivityUIManager::gunBuilder() const { return _gunBuilder.Get(); }
TempInteractionPanel* GunActivityUIManager::tempInteractionPanel() const { return _tempInteractionPanel.Get(); }
InspectorModePanelScript* GunActivityUIManager::inspectorModePanelScript() const { return _inspectorModePanel.Get(); }
SimulateModePanelScript* GunActivityUIManager::simulateModePanelScript() const { return _simulateModePanelScript.Get(); }

// _initialized is set last because LevelManagerSim's start-up waits for it. A second call returns
// at once and its params are ignored.
void GunActivityUIManager::Init(InitParams params) {
  if (_initialized) return;
  _cameraController = params.cameraController;
  _gunBuilder = params.gunBuilder;
  if (auto* panel = dynamic_cast<BuildPanelScript*>(_buildPanel.Get())) panel->Init(params.gunBuilder);
  _initialized = true;
}

// Asks each of the three mode panels whether it is also an ISubMenuContainer. A panel that is
// unset or does not implement it gives a null cast and is left out, so callers can use the
// pointers unchecked.
std::vector<ISubMenuContainer*> GunActivityUIManager::SubMenuContainers() const {
  std::vector<ISubMenuContainer*> out;
  for (Component* panel : {static_cast<Component*>(_inspectorModePanel.Get()), static_cast<Component*>(_simulateModePanelScript.Get()),
                           static_cast<Component*>(_buildPanel.Get())})
    if (auto* c = dynamic_cast<ISubMenuContainer*>(panel)) out.push_back(c);
  return out;
}

// Each Add here has its Remove in OnDisable; keep the two in step, or a manager switched off and
// on again would be subscribed twice.
void GunActivityUIManager::OnEnable() {
  Build::LevelManager::OnModeChanged.Add(this, &GunActivityUIManager::OnModeChanged);
  if (auto* panel = dynamic_cast<BuildPanelScript*>(_buildPanel.Get()))
    panel->PartBuildSelectionChanged.Add(this, &GunActivityUIManager::OnPartBuildSelectionChanged);
  for (ISubMenuContainer* c : SubMenuContainers()) c->OnSubMenuStateChanged.Add(this, &GunActivityUIManager::OnSubMenuStateChanged);
}

void GunActivityUIManager::OnDisable() {
  Build::LevelManager::OnModeChanged.Remove(this, &GunActivityUIManager::OnModeChanged);
  if (auto* panel = dynamic_cast<BuildPanelScript*>(_buildPanel.Get()))
    panel->PartBuildSelectionChanged.Remove(this, &GunActivityUIManager::OnPartBuildSelectionChanged);
  for (ISubMenuContainer* c : SubMenuContainers()) c->OnSubMenuStateChanged.Remove(this, &GunActivityUIManager::OnSubMenuStateChanged);
}

void GunActivityUIManager::OnSubMenuStateChanged(ISubMenuContainer*, bool showing) { SetModeButtonInteraction(!showing); }

// Catches up with a mode that was set before this component subscribed. While the manager still
// reports Mode::None nothing happens, because that equals the starting _currentMode.
void GunActivityUIManager::Start() {
  if (LevelManagerSim* manager = LevelManager()) OnModeChanged(manager->CurrentMode());
  if (SelectableButton* camera = cameraBtn.Get())
    if (PrefManager::HasKey(ON_DENY_FOREVER) && Services::camera().devices().empty()) camera->sceneObject().SetActive(false);
}

// Finds one owner for the back key and stops there. The options panel is asked first, so the key
// closes it even while something else holds the key.
void GunActivityUIManager::Update() {
  if (!EventSystem::BackKeyDown()) return;
  if (SceneObject* options = optionsPanel.Get(); options && options->activeSelf()) {
    CloseOptions();
    return;
  }
  // The key belongs to a question, a hint or the build slots on screen (each answers it itself), and
  // during the tour to its cancel button.
  if (BackKeyHolder::AnyHolds()) return;
  // The return stands outside the null checks, so without a cancel button the key is swallowed
  // instead of leaving the scene in mid-tour.
  if (SceneObject* main = mainIterationGroup.Get(); main && !main->activeSelf()) {
    if (TempInteractionPanel* temp = _tempInteractionPanel.Get())
      if (Button* cancel = temp->cancelBtn.Get()) cancel->Press();
    return;
  }
  OnClickBackButton();
}

void GunActivityUIManager::OpenOptions() {
  if (SceneObject* main = mainInteractionPanel.Get()) main->SetActive(false);
  if (SceneObject* options = optionsPanel.Get()) options->SetActive(true);
}

void GunActivityUIManager::CloseOptions() {
  if (SceneObject* options = optionsPanel.Get()) options->SetActive(false);
  if (SceneObject* main = mainInteractionPanel.Get()) main->SetActive(true);
}

// The one place that changes _currentMode. A repeated report of the same mode is dropped, so Start
// and the event may both deliver it.
void GunActivityUIManager::OnModeChanged(Mode mode) {
  if (mode == _currentMode) return;
  // Undo steps end with the build session: BuildMode to SimulationMode clears them, InspectMode to
  // BuildMode does not.
  if (_currentMode == Mode::BuildMode) ClearUndo();
  const Mode last = _currentMode;
  // Stored before OnChangeMode, whose showNew callback compares _currentMode with the mode it was
  // made for; with the old value still there, a hide that finishes at once would show no new
  // panel.
  _currentMode = mode;
  OnChangeMode(last, mode);
}

namespace {
void ShowButton(SelectableButton* button, bool shown) {
  if (button) button->sceneObject().SetActive(shown);
}
}  // namespace

// Without a manager or a gun the three gun facts stay false, so in SimulationMode the soldier
// button alone would show.
ExitFacts GunActivityUIManager::ExitFactsFor(Mode mode) const {
  ExitFacts facts;
  facts.mode = mode;
  facts.cameraRefusedForGood = PrefManager::GetInt(ON_DENY_FOREVER, PrefKeys::CameraPermission.def) != 0;
  LevelManagerSim* manager = LevelManager();
  Gun* gun = manager ? manager->gun() : nullptr;
  facts.gunHasCamera = gun && gun->_hasGunCamera;
  // A gun without hands of its own is held by the range's hands, so every gun may go to the range.
  facts.gunHasHandModel = gun != nullptr;
  const Component* tapGun = gun ? gun->Rapidshot() : nullptr;
  facts.gunHasRapidshot = tapGun && tapGun->enabled();
  return facts;
}

void GunActivityUIManager::ShowExitButtons(Mode mode) {
  const ExitButtons shown = ExitButtonsFor(ExitFactsFor(mode));
  ShowButton(cameraBtn.Get(), shown.camera);
  ShowButton(shootingRangeBtn.Get(), shown.shootingRange);
  ShowButton(soldierBtn.Get(), shown.soldier);
  ShowButton(rapidshotBtn.Get(), shown.rapidshot);
}

void GunActivityUIManager::OnChangeMode(Mode lastMode, Mode currentMode) {
  if (SelectableButton* b = inspectModeBtn.Get()) b->ShowSelected(currentMode == Mode::InspectMode);
  if (SelectableButton* b = simulatorBtn.Get()) b->ShowSelected(currentMode == Mode::SimulationMode);
  if (SelectableButton* b = buildModeBtn.Get()) b->ShowSelected(currentMode == Mode::BuildMode);
  if (SelectableButton* range = shootingRangeBtn.Get()) range->SetSelected(currentMode == Mode::SimulationMode);
  ShowExitButtons(currentMode);
  // Old mode first, so the new mode's effects win.
  IShowHideable* oldPanel = GetPanelForMode(lastMode);
  // Both lookups also act, so their order counts. Going from SimulationMode to InspectMode, the
  // first sets the button bar to 2 and the stored time scale, the second sets the bar to 1; the
  // time scale goes back to 1 in OnClickModeBtn, after the event.
  IShowHideable* newPanel = GetPanelForMode(currentMode);
  if (oldPanel == newPanel) return;
  Ref<GunActivityUIManager> self(this);
  // Holds a Ref because the hide may outlast this object. It looks the panel up again, which also
  // sets the button bar, and in simulation the speed, once more.
  auto showNew = [self, currentMode] {
    GunActivityUIManager* m = self.Get();
    // The mode may have moved on while the old panel was hiding.
    if (!m || m->_currentMode != currentMode) return;
    if (IShowHideable* panel = m->GetPanelForMode(currentMode)) panel->Show(true, {});
  };
  // After a click the old panel is already hidden and the new one is shown directly; a mode set
  // from elsewhere can find the old one still showing.
  if (oldPanel && oldPanel->Showing())
    oldPanel->Hide(true, showNew);
  else if (newPanel)
    newPanel->Show(true, {});
}

// Not a plain lookup. HideCurrentPanel and OnClickModeBtn use their own switch, which leaves the
// button bar and the speed alone.
IShowHideable* GunActivityUIManager::GetPanelForMode(Mode mode) {
  LevelManagerSim* manager = LevelManager();
  switch (mode) {
    case Mode::InspectMode:
      if (manager) manager->SetButtonPosAnimator(1);
      return _inspectorModePanel.Get();
    case Mode::SimulationMode:
      if (manager) manager->SetButtonPosAnimator(2);
      // The time scale is global and goes to 1 when a click leads to another mode, so the player's
      // speed has to be put back on entry.
      Time::SetTimeScale(LevelManagerSim::StoredTimeScale());
      return _simulateModePanelScript.Get();
    case Mode::BuildMode:
      if (manager) manager->SetButtonPosAnimator(3);
      return _buildPanel.Get();
    case Mode::Other:
    case Mode::None:
      break;
  }
  return nullptr;
}

// With no panel showing, onFinished runs before this returns; otherwise it is handed to Hide,
// which decides when, or whether, to run it.
void GunActivityUIManager::HideCurrentPanel(std::function<void()> onFinished) {
  IShowHideable* panel = nullptr;
  switch (_currentMode) {
    case Mode::InspectMode: panel = _inspectorModePanel.Get(); break;
    case Mode::SimulationMode: panel = _simulateModePanelScript.Get(); break;
    case Mode::BuildMode: panel = _buildPanel.Get(); break;
    default: break;
  }
  if (panel && panel->Showing()) {
    panel->Hide(true, std::move(onFinished));
  } else if (onFinished) {
    onFinished();
  }
}

// Sets the centre first and the base position second, since a new centre drops the base.
void GunActivityUIManager::FocusPart(Transform* target, Transform* cameraPoint) {
  CameraController* controller = cameraController();
  if (!controller) return;
  if (target) {
    controller->SetCenter(target->position());
    if (cameraPoint) controller->SetBasePosition(cameraPoint->position());
  } else if (LevelManagerSim* manager = LevelManager(); manager && manager->gun()) {
    // A new centre forgets the part's base position: the camera falls back behind the gun.
    controller->SetCenter(manager->gun()->transform().position());
    controller->SetRadius(manager->gun()->DefaultCameraDistance());
  }
  // Reads the base position after the changes above, so the glide ends where they put it.
  controller->MoveCameraTo(controller->BasePosition(), {});
}

// A null selection and a builder of another kind both fail the cast, and either brings the camera
// back to the whole gun.
void GunActivityUIManager::OnPartBuildSelectionChanged(IGunPartBuild* partBuild) {
  GunBuilder* builder = gunBuilder();
  auto* itemable = dynamic_cast<ItemablePartBuilder*>(partBuild);
  if (!builder || !itemable) {
    FocusPart(nullptr, nullptr);
    return;
  }
  const IPartBuilderUIDetails& details = builder->GetUIDetailsForPartBuilder(itemable);
  FocusPart(details.targetTransform(), details.DefaultCameraPoint());
}

// Works in two passes. From BuildMode with its panel showing, a click on simulate hides the panel
// and returns; the callback calls this again, which now finds the panel hidden and fires the
// event. If the hide does not call back, no mode is asked for and the current one stays.
void GunActivityUIManager::OnClickModeBtn(Mode target) {
  if (_currentMode == target) return;
  IShowHideable* current = nullptr;
  switch (_currentMode) {
    case Mode::InspectMode: current = _inspectorModePanel.Get(); break;
    case Mode::SimulationMode: current = _simulateModePanelScript.Get(); break;
    case Mode::BuildMode: current = _buildPanel.Get(); break;
    default: break;
  }
  if (current && current->Showing()) {
    // The build panel may first ask to save: the switch waits for the answer.
    Ref<GunActivityUIManager> self(this);
    HideCurrentPanel([self, target] {
      if (GunActivityUIManager* m = self.Get()) m->OnClickModeBtn(target);
    });
    return;
  }
  OnModeChangeClicked.Invoke(target);
  // Comes after the event because a mode change handled within it looks up the simulation panel on
  // the way out and sets the stored speed again. The 0.04 step is the one
  // LevelManagerSim::FixedStepForTimeScale gives for scale 1.
  if (target != Mode::SimulationMode) {
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.04f);
  }
}

void GunActivityUIManager::OnClickShootingRange() {
  if (LevelManagerSim* m = LevelManager()) m->ExitToShootingRange();
}

void GunActivityUIManager::OnClickRapidshot() {
  if (LevelManagerSim* m = LevelManager()) m->ExitToRapidshot();
}

void GunActivityUIManager::GoToSoliderBuild() {
  if (LevelManagerSim* m = LevelManager()) m->ExitToSoliderBuild();
}

// The answer to a permission request may come after the scene is gone, so the callback holds a Ref
// instead of this.
void GunActivityUIManager::OnClickShootingCamera() {
  IPermissions& permissions = Services::permissions();
  if (permissions.HasUserAuthorizedPermission(Permission::Camera)) {
    if (LevelManagerSim* m = LevelManager()) m->ExitToShootinCamera();
    return;
  }
  Ref<GunActivityUIManager> self(this);
  permissions.RequestUserPermission(Permission::Camera, [self](PermissionAnswer answer) {
    GunActivityUIManager* ui = self.Get();
    if (!ui) return;
    switch (answer) {
      case PermissionAnswer::Allowed:
        if (LevelManagerSim* m = ui->LevelManager()) m->ExitToShootinCamera();
        break;
      case PermissionAnswer::Denied:
        break;
      // ExitFactsFor reads the stored 1 as refused for good, which keeps the button hidden on
      // later mode changes; it is hidden here too because no mode change is due now.
      case PermissionAnswer::DeniedAndNeverAsk:
        PrefManager::SetInt(ON_DENY_FOREVER, 1);
        ShowButton(ui->cameraBtn.Get(), false);
        break;
    }
  });
}

// Takes one step back per press and stops at the first thing that can be undone or left. Back()
// returning true means the press is used up.
void GunActivityUIManager::OnClickBackButton() {
  if (Back()) return;
  if (InspectorModePanelScript* inspector = _inspectorModePanel.Get(); inspector && _currentMode == Mode::InspectMode) {
    // While an aim clip plays Back waits, as the mode buttons do.
    if (inspector->IsAnimating()) return;
    if (inspector->CurrentMode() == InspectorModePanelScript::Mode::Aiming) {
      inspector->OnClickAimButton();
      return;
    }
  }
  switch (_currentMode) {
    case Mode::InspectMode:
      OnClickSimulatorBtn();
      break;
    case Mode::BuildMode:
      // Fires while _currentMode is still BuildMode and before the panel is hidden, so listeners
      // hear it even if the hide then holds up the switch.
      BuildDone.Invoke();
      OnClickSimulatorBtn();
      break;
    default:
      if (LevelManagerSim* manager = LevelManager()) manager->ExitToSelectionScene();
      break;
  }
}

// Locks the range, rapidshot and soldier buttons along with the three mode buttons, so an open
// sub-menu cannot be left through them.
void GunActivityUIManager::SetModeButtonInteraction(bool interactable) {
  for (const Ref<SelectableButton>& b : {inspectModeBtn, simulatorBtn, buildModeBtn, shootingRangeBtn, rapidshotBtn, soldierBtn})
    if (SelectableButton* button = b.Get()) button->SetInteractable(interactable);
}

// 1 is the bar position GetPanelForMode uses for InspectMode.
void GunActivityUIManager::OnTempInteractionEnded() {
  if (LevelManagerSim* manager = LevelManager()) manager->SetButtonPosAnimator(1);
}

// The strings are the registered names and do not follow a renamed C++ member. mainIterationGroup
// and _tempInteractionPanel come from the base class.
FS_REGISTER_COMPONENT(GunActivityUIManager) {
  type.Field("mainIterationGroup", &GunActivityUIManager::mainIterationGroup)
      .Field("_tempInteractionPanel", &GunActivityUIManager::_tempInteractionPanel)
      .Field("_inspectorModePanel", &GunActivityUIManager::_inspectorModePanel)
      .Field("_simulateModePanelScript", &GunActivityUIManager::_simulateModePanelScript)
      .Field("_buildPanel", &GunActivityUIManager::_buildPanel)
      .Field("inspectModeBtn", &GunActivityUIManager::inspectModeBtn)
      .Field("simulatorBtn", &GunActivityUIManager::simulatorBtn)
      .Field("buildModeBtn", &GunActivityUIManager::buildModeBtn)
      .Field("shootingRangeBtn", &GunActivityUIManager::shootingRangeBtn)
      .Field("cameraBtn", &GunActivityUIManager::cameraBtn)
      .Field("rapidshotBtn", &GunActivityUIManager::rapidshotBtn)
      .Field("soldierBtn", &GunActivityUIManager::soldierBtn)
      .Field("optionsPanel", &GunActivityUIManager::optionsPanel)
      .Field("mainInteractionPanel", &GunActivityUIManager::mainInteractionPanel);
  type.Operation("OnClickInspectBtn", &GunActivityUIManager::OnClickInspectBtn)
      .Operation("OnClickSimulatorBtn", &GunActivityUIManager::OnClickSimulatorBtn)
      .Operation("OnClickBuildBtn", &GunActivityUIManager::OnClickBuildBtn)
      .Operation("OnClickShootingRange", &GunActivityUIManager::OnClickShootingRange)
      .Operation("OnClickRapidshot", &GunActivityUIManager::OnClickRapidshot)
      .Operation("OnClickShootingCamera", &GunActivityUIManager::OnClickShootingCamera)
      .Operation("GoToSoliderBuild", &GunActivityUIManager::GoToSoliderBuild)
      .Operation("OnClickBackButton", &GunActivityUIManager::OnClickBackButton)
      .Operation("OpenOptions", &GunActivityUIManager::OpenOptions)
      .Operation("CloseOptions", &GunActivityUIManager::CloseOptions);
}

}  // namespace fs
