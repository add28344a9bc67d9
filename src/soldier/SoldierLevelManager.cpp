/*
 * Brings up the soldier scene and switches it between modes. Awake settles which gun and soldier
 * slots to show, then InitCor creates the gun, creates the soldier and hands him the gun, sets up
 * the camera and initialises the interface, waiting for each of the gun, soldier and interface to
 * report ready. Saved states are applied after that, and inspect mode is entered last. From then
 * on OnModeChangedLoc drives the camera and the pose. The slot details chosen in Awake name the
 * created objects, which ties them to their saves.
 */
#include "soldier/SoldierLevelManager.h"

#include "activity/CameraController.h"
#include "activity/MyCamera.h"
#include "mechanics/gun/CatalogueGun.h"
#include "economy/BuildUtils.h"
#include "economy/ResourceManager.h"
#include "mechanics/gun/Gun.h"
#include "persistence/PrefManagerSim.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierUIManager.h"

namespace fs {

// The slot details and the gun are left out: Awake and InitCor fill them in for each instance.
SoldierLevelManager::SoldierLevelManager(const SoldierLevelManager& other)
    : Build::LevelManager(other),
      _initializablesList(other._initializablesList),
      _soldier(other._soldier),
      _soliderSpawnPoint(other._soliderSpawnPoint),
      _screenShotModeCameraPoint(other._screenShotModeCameraPoint) {}

// Each slot is looked up by its id, so the id has to be settled first, including the fallback id
// for the soldier.
BuildSolderDetails SoldierLevelManager::DetailsWhenOpenedAlone() {
  BuildSolderDetails d;
  d.gunId = PrefManagerSim::GetSelectedGun();
  d.gunLoadIndex = PrefManagerSim::GetLoadedGunIndex(d.gunId);
  try {
    d.solderId = ResourceManager::GetSolider().Id();
  } catch (const InvalidOperationException&) {
    d.solderId = "0";  // opened before the catalogue is set up (a developer's --scene)
  }
  d.solderLoadIndex = PrefManagerSim::GetLoadedSoliderIndex(d.solderId);
  return d;
}

void SoldierLevelManager::Awake() {
  s_instance2 = this;
  _details = GameManager::BuildSolderDetails();
  // An empty gun id means no load record was handed over. The details are complete before the base
  // Awake runs, so start-up code can rely on them.
  if (_details.gunId.empty()) _details = DetailsWhenOpenedAlone();
  Build::LevelManager::Awake();
}

CameraController* SoldierLevelManager::cameraController() const {
  MyCamera* camera = MCamera();
  return camera ? camera->controller() : nullptr;
}

void SoldierLevelManager::SetupAndCamera() {
  CameraController* controller = cameraController();
  Soldier* soldier = GetSoldier();
  if (!controller || !soldier) return;
  // The camera circles the middle of the body, not the soldier's origin: with the default height
  // of 1.8 the centre lies 0.9 above it.
  controller->SetCenter(soldier->transform().position() + Vector3::up() * (soldier->Height() / 2));
  controller->SetRadius(soldier->CameraDistance());
  controller->SetActive(true);
}

// A catalogue that is not set up and a soldier that names no template both leave the name empty,
// and so both end at the default template.
const SceneObject* SoldierLevelManager::SoldierTemplate(const char* who) {
  std::string name;
  try {
    name = ResourceManager::GetSolider().SoldierTemplate();
  } catch (const InvalidOperationException&) {
  }
  if (name.empty()) name = "Soldier/Soldier";
  const SceneObject* tmpl = Resources::HasCurrent() ? Resources::Current().Template(name) : nullptr;
  if (!tmpl) Debug::LogError(std::string(who) + ": the soldier template '" + name + "' is missing");
  return tmpl;
}

void SoldierLevelManager::CreateSoldier() {
  const SceneObject* tmpl = SoldierTemplate("SoldierLevelManager");
  if (!tmpl) return;
  Transform* point = _soliderSpawnPoint.Get();
  SceneObject& placed = point ? Instantiate(*tmpl, point->position(), point->rotation()) : Instantiate(*tmpl);
  // The name is set before InitCor calls the soldier's Init, because his saves are kept under it.
  placed.SetName(BuildUtils::GetSoliderName(_details.solderId, _details.solderLoadIndex));
  Soldier* soldier = placed.GetComponent<Soldier>();
  if (!soldier) {
    Debug::LogError("SoldierLevelManager: the soldier template holds no Soldier");
    return;
  }
  // The camera was set up on the configured stand-in; the scene's own soldier replaces it.
  if (Soldier* standIn = _soldier.Get(); standIn && standIn != soldier) Destroy(&standIn->sceneObject());
  // From here GetSoldier returns the new soldier, which the later steps of InitCor depend on.
  _soldier = soldier;
  // When no gun could be created this passes null, and SetGun then just leaves the hand empty.
  soldier->SetGun(_gun.Get());
}

Routine SoldierLevelManager::InitCor(std::function<void()> onFinished) {
  _gun = InstantiateCatalogueGun(_details.gunId, BuiltGunName(_details.gunId, _details.gunLoadIndex), nullptr,
                                 "SoldierLevelManager");
  if (Gun* g = _gun.Get()) {
    // The wait reads the handle afresh on every frame, so a gun destroyed in the meantime ends the
    // loop instead of being used after it is gone. The soldier and interface waits below work the
    // same way.
    g->Init();
    while (_gun.Get() && !_gun.Get()->Initialized()) co_await NextFrame{};
  }
  // The gun is ready by now, so SetGun can read its base point and idle clip.
  CreateSoldier();
  if (Soldier* s = GetSoldier()) {
    s->Init();
    Ref<Soldier> ref(s);
    while (ref.Get() && !ref.Get()->Initialized()) co_await NextFrame{};
  }
  // Centres the camera on the soldier just created, using his own position, height and distance.
  SetupAndCamera();
  Build::UIManager* base = Build::UIManager::Instance();
  if (auto* ui = dynamic_cast<SoldierUIManager*>(base)) {
    Ref<SoldierUIManager> uiRef(ui);
    ui->Init({GetSoldier(), cameraController()});
    while (uiRef.Get() && !uiRef.Get()->Initialized()) co_await NextFrame{};
  } else {
    Debug::LogError("SoldierLevelManager: the scene's interface manager is not a SoldierUIManager");
  }
  // Handed-over states go in only after the gun, soldier and interface have been initialised. A
  // null save, or one whose id matches no settable object, is skipped.
  if (_details.preStateSaves) {
    for (const auto& save : *_details.preStateSaves)
      if (save)
        if (IStateSettable* settable = GetStateSettableById(save->objectId())) settable->SetCurrentStateSave(*save);
  }
  // These are started in list order but not waited for, so onFinished may run before they report
  // ready.
  for (const Ref<Component>& c : _initializablesList)
    if (auto* init = dynamic_cast<IInitializable<>*>(c.Get())) init->Init();
  // Always inspect mode first, whatever mode the handed-over saves held.
  SetCurrentMode(Mode::InspectMode);
  onFinished();
}

void SoldierLevelManager::OnModeChangedLoc(Mode, Mode currentMode) {
  CameraController* controller = cameraController();
  if (controller) {
    // Only simulation mode lets the camera take objects into account.
    controller->IgnoreObjects = currentMode != Mode::SimulationMode;
    if (currentMode == Mode::Other) {
      controller->StopMovement();
      // The move finishes later, so the callback holds a weak handle and does nothing if the
      // controller has gone by then. The controller is switched off only on arrival, as it has to
      // carry out the move first.
      Ref<CameraController> ref(controller);
      controller->MoveCameraTo(_screenShotModeCameraPoint, [ref] {
        if (CameraController* c = ref.Get()) c->SetActive(false);
      });
    } else {
      controller->SetActive(true);
      if (controller->MDirection != CameraController::Direction::Both) controller->MDirection = CameraController::Direction::Both;
    }
  }
  // The pose freezes for a screenshot and runs again afterwards.
  if (Soldier* s = GetSoldier()) s->SetEnableAnim(currentMode != Mode::Other);
}

// Nothing is loaded or saved here; only the slot number and the name change. For soldier "0" and
// slot 2 the name becomes "Solider_0_2".
void SoldierLevelManager::MoveSoldierToSlot(int slot) {
  _details.solderLoadIndex = slot;
  if (Soldier* s = GetSoldier()) s->sceneObject().SetName(BuildUtils::GetSoliderName(_details.solderId, slot));
}

void SoldierLevelManager::ExitToGunBuild() {
  // The id and slot are copied into the callback, so it does not need this manager to be alive
  // when it runs.
  Exit([gunId = _details.gunId, slot = _details.gunLoadIndex] { GameManager::LoadTheBuild(gunId, slot); });
}

FS_REGISTER_COMPONENT(SoldierLevelManager) {
  // Read by scenarios; the mode is changed through the mode buttons.
  type.Field("_currentMode", Build::LevelManagerRegistration::currentMode);
  // The list mixes inherited fields with this class's own, so scene data can set both on the one
  // component.
  type.Field("_stateSettableList", &SoldierLevelManager::_stateSettableList)
      .Field("_mCamera", &SoldierLevelManager::_mCamera)
      .Field("_autoResetTime", &SoldierLevelManager::_autoResetTime)
      .Field("_initializablesList", &SoldierLevelManager::_initializablesList)
      .Field("_soldier", &SoldierLevelManager::_soldier)
      .Field("_soliderSpawnPoint", &SoldierLevelManager::_soliderSpawnPoint)
      .Field("_screenShotModeCameraPoint", &SoldierLevelManager::_screenShotModeCameraPoint);
  type.Operation("ExitToGunBuild", &SoldierLevelManager::ExitToGunBuild);
}

}  // namespace fs
