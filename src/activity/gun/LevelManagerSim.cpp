/*
 * Runs the gun scene: makes the chosen gun, brings it and the interface up in order, and applies
 * the mode, speed and smoke settings. Awake makes the gun so that OnEnable can subscribe to it;
 * InitCor then waits for the gun and the interface before it restores saved states and picks a
 * mode. OnModeChangedLoc fits the gun and the camera to each mode. The exits wrap the next scene's
 * loading in a function and hand it to Exit.
 */
#include "activity/gun/LevelManagerSim.h"

#include <cmath>

#include "activity/CameraController.h"
#include "activity/MyCamera.h"
#include "mechanics/gun/CatalogueGun.h"
#include "activity/gun/GunActivityUIManager.h"
#include "core/SceneLoader.h"
#include "economy/AnalyticManager.h"
#include "economy/ResourceManager.h"
#include "mechanics/StockMove.h"
#include "mechanics/gun/Gun.h"
#include "persistence/DataManager.h"
#include "persistence/Keys.h"
#include "persistence/PrefManagerSim.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Resources.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace fs {

LevelManagerSim::LevelManagerSim(const LevelManagerSim& other)
    : Build::LevelManager(other),
      _initializablesList(other._initializablesList),
      _camera(other._camera),
      startGunPoint(other.startGunPoint),
      timeScaleSlider(other.timeScaleSlider),
      smokeFxToggle(other.smokeFxToggle),
      buttonAnimator(other.buttonAnimator) {}

// A stored zero, negative, infinite or NaN speed would stop or upset the game clock, so any of
// them becomes 1.
float LevelManagerSim::StoredTimeScale() {
  const float stored = DataManager::GetFloat(DataKeys::Timescale.name, DataKeys::Timescale.def);
  return std::isfinite(stored) && stored > 0 ? stored : 1.0f;
}

AutoInspectPoints* LevelManagerSim::GetAutoInspectPoints() const {
  Gun* g = gun();
  return g ? g->autoInspectPoints() : nullptr;
}

// The configured camera wins; the base class's camera is the fallback.
CameraController* LevelManagerSim::cameraController() const {
  MyCamera* camera = _camera.Get() ? _camera.Get() : MCamera();
  return camera ? camera->controller() : nullptr;
}

void LevelManagerSim::Awake() {
  // Taken before CreateGun, which reads the gun's name from them.
  _loadedGunDetails = GameManager::loadedGunDetails;
  CreateGun();
  Build::LevelManager::Awake();
}

void LevelManagerSim::CreateGun() {
  _gun = InstantiateCatalogueGun(gunId(), _loadedGunDetails.GunName(), startGunPoint.Get(), "LevelManagerSim");
}

// A gun's look is stored under its object's name, so moving to another slot renames the object;
// loadIndex is set first so that GunName() can give the new slot's name.
void LevelManagerSim::MoveGunToSlot(int slot) {
  _loadedGunDetails.loadIndex = slot;
  if (Gun* g = gun()) g->sceneObject().SetName(_loadedGunDetails.GunName());
}

void LevelManagerSim::SetupAndCamera() {
  CameraController* controller = cameraController();
  Gun* g = gun();
  if (!controller || !g) return;
  controller->SetCenter(g->transform().position());
  controller->SetRadius(g->DefaultCameraDistance());
  controller->SetActive(true);
}

void LevelManagerSim::OnEnable() {
  GunActivityUIManager::OnModeChangeClicked.Add(this, &LevelManagerSim::OnModeChangeClicked);
  // A sliding stock is worked only in simulation: elsewhere a drag on it orbits the camera.
  Ref<LevelManagerSim> self(this);
  // The check is set for StockMove as a whole and may be called after this object is gone, hence
  // the Ref; OnDisable replaces it with an empty one.
  StockMove::SetMovementAllowed([self] {
    LevelManagerSim* m = self.Get();
    return m && m->CurrentMode() == Mode::SimulationMode;
  });
  if (Gun* g = gun()) g->OnReloadStart.Add(this, &LevelManagerSim::OnReloadStart);
}

void LevelManagerSim::OnDisable() {
  GunActivityUIManager::OnModeChangeClicked.Remove(this, &LevelManagerSim::OnModeChangeClicked);
  StockMove::SetMovementAllowed({});
  if (Gun* g = gun()) {
    g->OnReloadStart.Remove(this, &LevelManagerSim::OnReloadStart);
    // Covers being disabled in mid-reload, when OnReloadFinished has not yet removed itself.
    g->OnReloadFinished.Remove(this, &LevelManagerSim::OnReloadFinished);
  }
}

// The camera holds still while the reload plays.
void LevelManagerSim::OnReloadStart() {
  if (CameraController* c = cameraController()) c->SetActive(false);
  if (Gun* g = gun()) {
    // Removing before adding keeps one subscription even if a second reload starts before the
    // first has finished.
    g->OnReloadFinished.Remove(this, &LevelManagerSim::OnReloadFinished);
    g->OnReloadFinished.Add(this, &LevelManagerSim::OnReloadFinished);
  }
}

void LevelManagerSim::OnReloadFinished() {
  if (Gun* g = gun()) g->OnReloadFinished.Remove(this, &LevelManagerSim::OnReloadFinished);
  if (CameraController* c = cameraController()) c->SetActive(true);
}

// Order matters: the interface's Init is given the gun's builder, so the gun is initialised first;
// saved states go onto a ready gun, and the mode comes after them. Both waits ask the Ref anew
// each frame, so a destroyed gun or interface ends the wait.
Routine LevelManagerSim::InitCor(std::function<void()> onFinished) {
  if (Gun* g = gun()) {
    g->Init();
    while (_gun.Get() && !_gun.Get()->Initialized()) co_await NextFrame{};
  }
  if (auto* ui = dynamic_cast<GunActivityUIManager*>(Build::UIManager::Instance())) {
    Ref<GunActivityUIManager> uiRef(ui);
    // The values are positional: builder, gun and camera controller must match the field order of
    // InitParams.
    ui->Init({gun() ? gun()->Builder() : nullptr, gun(), cameraController()});
    while (uiRef.Get() && !uiRef.Get()->Initialized()) co_await NextFrame{};
  }
  if (_loadedGunDetails.preStateSaves) {
    for (const auto& save : *_loadedGunDetails.preStateSaves)
      if (save)
        if (IStateSettable* settable = GetStateSettableById(save->objectId())) settable->SetCurrentStateSave(*save);
  }
  for (const Ref<Component>& c : _initializablesList)
    if (auto* init = dynamic_cast<IInitializable<>*>(c.Get())) init->Init();
  // A mode already set is kept; otherwise the scene opens in BuildMode.
  if (CurrentMode() == Mode::None) {
    SetCurrentMode(Mode::BuildMode);
    // Only shown: build mode runs at full speed; the stored speed applies once simulation is chosen.
    if (Slider* slider = timeScaleSlider.Get()) slider->SetValueWithoutNotify(StoredTimeScale());
  }
  const bool smoke = DataManager::GetInt(DataKeys::Smoke.name, DataKeys::Smoke.def) != 0;
  // Set without notifying, since the value has just come from storage; Gun::SetSmokeFx below
  // applies it.
  if (Toggle* toggle = smokeFxToggle.Get()) toggle->SetIsOnWithoutNotify(smoke);
  Gun::SetSmokeFx(smoke);
  onFinished();
}

void LevelManagerSim::OnModeChangedLoc(Mode, Mode currentMode) {
  const bool simulation = currentMode == Mode::SimulationMode;
  if (Gun* g = gun()) g->SetInteraction(simulation);
  CameraController* controller = cameraController();
  if (!controller) return;
  // Outside simulation a drag orbits the camera even when it starts on a part.
  controller->IgnoreObjects = !simulation;
  // Before start-up is complete there is no glide, and the drag direction goes to Both. Afterwards
  // the old movement is stopped, the camera glides to its base position, and drags are limited to
  // YOnly once it arrives.
  if (simulation && Initialized()) {
    controller->StopMovement();
    Ref<CameraController> ref(controller);
    controller->MoveCameraTo(controller->BasePosition(), [ref] {
      if (CameraController* c = ref.Get()) c->MDirection = CameraController::Direction::YOnly;
    });
  } else if (controller->MDirection != CameraController::Direction::Both) {
    controller->MDirection = CameraController::Direction::Both;
  }
}

void LevelManagerSim::SetTimeScale() {
  Slider* slider = timeScaleSlider.Get();
  if (!slider) return;
  const float scale = slider->value();
  // Refused before anything is set or stored, so a slider at 0 cannot freeze the game or be saved.
  if (!std::isfinite(scale) || scale <= 0) return;
  Time::SetTimeScale(scale);
  DataManager::SetFloat(DataKeys::Timescale.name, scale);
  if (std::optional<float> step = FixedStepForTimeScale(scale)) {
    Time::SetFixedDeltaTime(*step);
    ParticleSystem::SetMaximumParticleDeltaTime(*step);
  }
}

std::optional<float> LevelManagerSim::FixedStepForTimeScale(float scale) {
  if (scale > 0.9f) return 0.04f;
  if (scale > 0.5f) return 0.02f;
  if (scale > 0.3f) return 0.015f;
  return std::nullopt;
}

void LevelManagerSim::SetSmokeEffects() {
  Toggle* toggle = smokeFxToggle.Get();
  if (!toggle) return;
  Gun::SetSmokeFx(toggle->isOn());
  DataManager::SetInt(DataKeys::Smoke.name, toggle->isOn() ? 1 : 0);
}

// GetPanelForMode passes 1 for inspect, 2 for simulation and 3 for build.
void LevelManagerSim::SetButtonPosAnimator(int number) {
  if (Animator* a = buttonAnimator.Get()) a->SetInteger("mode", number);
}

// Shared by the range, rapidshot and camera exits, which send the same event name.
void LevelManagerSim::ExitWithAnalytics(std::function<void()> nextSceneLoader) {
  Exit(std::move(nextSceneLoader));
  AnalyticManager::CustomEvent("ShooringRangeStart", {{"GunId", gunId()}});
}

// The exits carry the gun the player holds: its slot, not the stored "loaded" one, which a delete or
// an unlock of another slot also moves.
void LevelManagerSim::ExitToShootingRange() {
  // id and slot are copied now, so the loader needs nothing from this manager when it runs.
  ExitWithAnalytics([id = gunId(), slot = gunSlot()] { GameManager::LoadTheShootingRange(id, slot); });
}

void LevelManagerSim::ExitToRapidshot() {
  ExitWithAnalytics([id = gunId(), slot = gunSlot()] { GameManager::LoadTheRapidshot(id, slot); });
}

void LevelManagerSim::ExitToShootinCamera() {
  ExitWithAnalytics([id = gunId(), slot = gunSlot()] { GameManager::LoadTheShootingCamera(id, slot); });
}

void LevelManagerSim::ExitToSelectionScene() {
  Exit([] { SceneLoader::LoadScene("SelectionScene", "Loading"); });
}

void LevelManagerSim::ExitToSoliderBuild() {
  // The gun is fixed at the press, but the soldier and its slot are read when the loader runs.
  Exit([id = gunId(), slot = gunSlot()] {
    auto soldier = ResourceManager::GetSolider();
    GameManager::LoadTheSolderBuild(soldier.Id(), PrefManagerSim::GetLoadedSoliderIndex(soldier.Id()), id, slot);
  });
}

// Each Mode value is registered by name here; a new one has to be added to be known by name.
FS_REGISTER_COMPONENT(LevelManagerSim) {
  type.Enum<Mode>({{"InspectMode", Mode::InspectMode}, {"SimulationMode", Mode::SimulationMode}, {"BuildMode", Mode::BuildMode},
                   {"Other", Mode::Other}, {"None", Mode::None}});
  // Read by scenarios; the mode is changed through the mode buttons.
  type.Field("_currentMode", Build::LevelManagerRegistration::currentMode);
  type.Field("_stateSettableList", &LevelManagerSim::_stateSettableList)
      .Field("_mCamera", &LevelManagerSim::_mCamera)
      .Field("_autoResetTime", &LevelManagerSim::_autoResetTime)
      .Field("_initializablesList", &LevelManagerSim::_initializablesList)
      .Field("_camera", &LevelManagerSim::_camera)
      .Field("startGunPoint", &LevelManagerSim::startGunPoint)
      .Field("timeScaleSlider", &LevelManagerSim::timeScaleSlider)
      .Field("smokeFxToggle", &LevelManagerSim::smokeFxToggle)
      .Field("buttonAnimator", &LevelManagerSim::buttonAnimator);
  type.Operation("SetTimeScale", &LevelManagerSim::SetTimeScale)
      .Operation("SetSmokeEffects", &LevelManagerSim::SetSmokeEffects)
      .Operation("ExitToShootingRange", &LevelManagerSim::ExitToShootingRange)
      .Operation("ExitToRapidshot", &LevelManagerSim::ExitToRapidshot)
      .Operation("ExitToShootinCamera", &LevelManagerSim::ExitToShootinCamera)
      .Operation("ExitToSelectionScene", &LevelManagerSim::ExitToSelectionScene)
      .Operation("ExitToSoliderBuild", &LevelManagerSim::ExitToSoliderBuild)
      .Operation("SetButtonPosAnimator", &LevelManagerSim::SetButtonPosAnimator);
}

}  // namespace fs
