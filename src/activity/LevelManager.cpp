/*
 * Carries an activity scene from creation to exit. Awake publishes the instance and runs the
 * derived setup, then Start launches the derived InitCor, whose callback marks the scene
 * initialized. Mode changes, including one restored from a save, pass through SetCurrentMode to
 * the derived hook and then to the static event. Exit works through the registered resolvers
 * before it loads the next scene, while Update watches the time since the last touch began and
 * sends an idle camera home.
 */
#include "activity/LevelManager.h"

#include <algorithm>

#include "activity/CameraController.h"
#include "activity/InputController.h"
#include "activity/MyCamera.h"
#include "platform/core/Errors.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace fs {

const char* ModeName(Mode mode) {
  switch (mode) {
    case Mode::InspectMode: return "InspectMode";
    case Mode::SimulationMode: return "SimulationMode";
    case Mode::BuildMode: return "BuildMode";
    case Mode::Other: return "Other";
    case Mode::None: return "None";
  }
  return "None";
}

namespace Build {

// Only the configured fields are copied; the mode, the resolvers and the initialized flag start
// afresh.
LevelManager::LevelManager(const LevelManager& other)
    : Component(other),
      _stateSettableList(other._stateSettableList),
      _mCamera(other._mCamera),
      _autoResetTime(other._autoResetTime) {}

void LevelManager::Awake() {
  // Set before SetupAndCamera, so that whatever the derived setup calls can already reach
  // Instance().
  s_instance = this;
  SetupAndCamera();
}

void LevelManager::Start() {
  _lastInteractionTime = Time::time();
  Init();
}

void LevelManager::SetCurrentMode(Mode mode) {
  if (mode == _currentMode) return;
  const Mode last = _currentMode;
  // Stored first, so the hook and the listeners read the new mode from CurrentMode().
  _currentMode = mode;
  OnModeChangedLoc(last, mode);
  OnModeChanged.Invoke(mode);
}

void LevelManager::OnModeChangedLoc(Mode, Mode) {}

void LevelManager::Init() {
  StartRoutine(InitCor([this] {
    // The idle clock restarts here, so time spent initializing doesn't count as time without a
    // touch.
    _lastInteractionTime = Time::time();
    _initialized = true;
  }));
}

void LevelManager::RemoveFromResolveBeforeExit(IResolve* resolve) {
  auto it = std::find(_resolveBeforeExitList.begin(), _resolveBeforeExitList.end(), resolve);
  if (it != _resolveBeforeExitList.end()) _resolveBeforeExitList.erase(it);
}

// Each call settles one resolver and its callback calls Exit again for the rest: with A, B and C
// registered in that order, C, B and A are resolved and then the loader runs. A resolver that
// never calls back keeps the scene open.
void LevelManager::Exit(std::function<void()> nextSceneLoader) {
  if (!nextSceneLoader) throw ArgumentException("Exit needs the next scene's loader");
  if (_resolveBeforeExitList.empty()) {
    OnExit.Invoke();
    // Slow motion belongs to this scene: the loading bar and the next scene run at full speed.
    Time::SetTimeScale(1);
    nextSceneLoader();
    return;
  }
  IResolve* newest = _resolveBeforeExitList.back();
  // Taken off before Resolve, because the callback may run at once and the nested Exit must find
  // the next resolver at the back.
  _resolveBeforeExitList.pop_back();
  Ref<LevelManager> self(this);
  newest->Resolve([self, next = std::move(nextSceneLoader)] {
    // The scene may have gone while the resolver waited for the player.
    if (LevelManager* m = self.Get()) m->Exit(next);
  });
}

// A scene without a camera or controller counts as at rest.
bool LevelManager::IsInRest() const {
  MyCamera* camera = MCamera();
  CameraController* controller = camera ? camera->controller() : nullptr;
  return !controller || controller->CurrentMode() != CameraController::Mode::Auto;
}

std::vector<IStateSettable*> LevelManager::StateSettables() const {
  std::vector<IStateSettable*> settables;
  // Entries that are gone or don't implement IStateSettable are left out, so the callers get no
  // null pointers.
  for (const Ref<Component>& c : _stateSettableList)
    if (auto* s = dynamic_cast<IStateSettable*>(c.Get())) settables.push_back(s);
  return settables;
}

std::shared_ptr<IStateSave> LevelManager::GetCurrentStateSave() {
  auto save = std::make_shared<StateSave>();
  save->currentMode = _currentMode;
  return save;
}

void LevelManager::SetCurrentStateSave(const IStateSave& save) { SetCurrentMode(StateSaveAs<StateSave>(save).currentMode); }

IStateSettable* LevelManager::GetStateSettableById(int id) const {
  for (IStateSettable* s : StateSettables())
    if (s->ObjectId() == id) return s;
  return nullptr;
}

std::vector<std::shared_ptr<IStateSave>> LevelManager::GetCurrentGameStateSaves() const { return CaptureStateSaves(StateSettables()); }

void LevelManager::Update() {
  for (const Touch& t : Input::touches())
    if (t.phase == TouchPhase::Began) _lastInteractionTime = Time::time();
  if (Time::time() - _lastInteractionTime <= _autoResetTime) return;
  if (InputController::GetCurrentState() != InputController::State::NONE || !IsInRest()) return;
  MyCamera* camera = MCamera();
  CameraController* controller = camera ? camera->controller() : nullptr;
  Camera* main = Camera::main();
  if (!controller || !main) return;
  const Vector3 base = controller->BasePosition();
  // The idle clock isn't reset by the move, so this test is what stops a new move from starting in
  // each frame once the camera is home.
  if (main->transform().position() == base) return;
  controller->MoveCameraTo(base, [] {}, 0.5f);
}

}  // namespace Build
}  // namespace fs
