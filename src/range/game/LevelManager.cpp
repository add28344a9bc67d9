/*
 * Runs one stage on the range from loading to the stored result. Start puts up the stage, makes
 * the gun and waits for it to initialise; OnGunReady then arms the player and starts the game.
 * From there the target manager's events feed hits and kills into _game, the gun's ShotLanded
 * feeds the shot record, and the tick in Update tells when to end. Awake must come first, since
 * the later steps read the load details it copies.
 */
#include "range/game/LevelManager.h"

#include "core/LateCall.h"
#include "core/SceneLoader.h"
#include "economy/ResourceManager.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "range/fps/HeldGun.h"
#include "range/targets/Part.h"

namespace fs::GamePlay {
namespace {

constexpr const char* kLevelChooser = "1 LevelChooser";

// A missing template is logged and gives nullptr, leaving the caller to decide: LoadStage goes on
// without an environment but fails without a target manager.
SceneObject* PutUp(const std::string& templateName) {
  const SceneObject* tmpl = Resources::HasCurrent() ? Resources::Current().Template(templateName) : nullptr;
  if (!tmpl) {
    Debug::LogError("Range: the template '" + templateName + "' does not exist");
    return nullptr;
  }
  return &Instantiate(*tmpl);
}

}  // namespace

void LevelManager::Awake() {
  Instance = this;
  _details = GameManager::MShootingRangeLoadDetails();
}

void LevelManager::Start() {
  if (!LoadStage()) {
    SceneLoader::LoadScene(kLevelChooser, "Loading");
    return;
  }
  _gun = CreateBuiltGun(_details.gunId, _details.loadIndex);
  if (!_gun) return;
  // The callbacks run later, when this object or the gun may be gone, so they hold Refs and test
  // them. A vanished gun also ends the wait, and OnGunReady then logs the error.
  Ref<LevelManager> self(this);
  Ref<Gun> gun = _gun;
  LateCall::Create(&sceneObject()).Call([gun] { return !gun || gun->Initialized(); },
                                        [self] {
                                          if (self) self->OnGunReady();
                                        });
}

void LevelManager::OnGunReady() {
  if (!_gun || !_player || !ArmPlayer(*_player, *_gun, false)) {
    Debug::LogError("Range: the gun could not be put in the player's hands; the game does not start");
    return;
  }
  if (GunHand* hand = _player->GetGunHand()) _fpsGun = hand->GetFPSGun();
  if (_fpsGun) _fpsGun->ShotLanded.Add(this, &LevelManager::OnShotLanded);
  // Set before GameLoaded fires, so that a handler sees the game as loaded.
  _isGameLoaded = true;
  GameLoaded.Invoke();
  StartTheGame();
}

bool LevelManager::LoadStage() {
  // The stage number is optional; an empty one is treated like a stage that does not exist.
  const Level* level = _details.level ? ResourceManager::GetLevelForGun(_details.gunId, *_details.level) : nullptr;
  if (!level) {
    Debug::LogWarning("Range: gun '" + _details.gunId + "' has no stage " +
                      (_details.level ? std::to_string(*_details.level) : std::string("to play")));
    return false;
  }
  _game = RangeGame(*level);
  _gunStats = GunRangeStats::Load(_details.gunId);
  // Read before the run starts, because AddRun at the end may change the best score.
  _previousBest = _gunStats.BestScore(level->LevelNo());
  if (!level->MEnvironmentSetup().Environment().empty()) PutUp(level->MEnvironmentSetup().Environment());
  SceneObject* manager = PutUp(level->MEnvironmentSetup().TargetManagerPref());
  _targetManager = manager ? manager->GetComponent<TargetManagerScript>() : nullptr;
  if (!_targetManager) {
    Debug::LogError("Range: stage " + std::to_string(level->LevelNo()) + " has no target manager");
    return false;
  }
  _targetManager->Init();
  _targetManager->TargetDamaged.Add(this, &LevelManager::OnTargetDamaged);
  _targetManager->TargetDied.Add(this, &LevelManager::OnTargetDied);
  return true;
}

void LevelManager::StartTheGame() {
  // This is also a registered operation, so a call without a target manager, or once the game has
  // left State::None, does nothing.
  if (!_targetManager || _game.CurrentState() != State::None) return;
  _targetManager->StartCreating();
  _game.Start();
  _startedAt = Time::time();
  GameStarted.Invoke();
}

void LevelManager::Update() {
  if (_game.Tick(Time::deltaTime())) OverTheGame(_game.IsWon());
}

void LevelManager::OnTargetDamaged(Target*, Part* part) {
  // Damaged decides whether the points count; when it refuses them, no score change is announced.
  if (part && _game.Damaged(part->Points())) ScoreChanged.Invoke(_game.Score());
}

void LevelManager::OnTargetDied(Target* target, Part* part) {
  if (!part) return;
  SpecialShot kind = _game.Died(part->PartType());
  if (kind != SpecialShot::None) TargetShot.Invoke(target, kind);
}

void LevelManager::OnShotLanded(const fs::RaycastHit* hit) {
  // Shots outside the playing state are left out. Times count from the start of the game, so a
  // shot at 12.5 s in a game begun at 10 s is recorded at 2.5; a null hit is recorded without a
  // mark.
  if (_game.CurrentState() != State::Playing) return;
  _review.Record(static_cast<float>(Time::time() - _startedAt), hit ? HitMarkOf(*hit) : std::nullopt);
}

void LevelManager::OverTheGame(bool win) {
  if (_targetManager) _targetManager->StopCreating();
  if (_player) {
    // PlayerController ignores look input while it has no panel, so this freezes the view.
    _player->SetDragPanel(nullptr);
    if (GunHand* hand = _player->GetGunHand()) hand->StopAttacking();
  }
  // The load record's gun is the one whose stage this is; completing refuses a stage already
  // completed, so a replay pays nothing.
  if (_game.IsWon()) _rewardedCoins = ResourceManager::CompleteLevelForGun(_details.gunId, _game.GetLevel());
  // The run is stored and the coins are set before the events go out, so handlers such as a result
  // panel can read final values.
  _gunStats.AddRun(_game.GetLevel().LevelNo(), _game.Score(), _review.Shots());
  GunRangeStats::Store(_details.gunId, _gunStats);
  GameOver.Invoke(win);
  // Unlike GameOver, this event is raised for a win only.
  if (win) OnGameOver.Invoke();
}

void LevelManager::OnDestroy() {
  // The gun and the target manager may outlive this object, and their events must not call into it
  // afterwards.
  if (_fpsGun) _fpsGun->ShotLanded.Remove(this, &LevelManager::OnShotLanded);
  if (_targetManager) {
    _targetManager->TargetDamaged.Remove(this, &LevelManager::OnTargetDamaged);
    _targetManager->TargetDied.Remove(this, &LevelManager::OnTargetDied);
  }
  // Another LevelManager may already have taken over Instance in its Awake; clearing it then would
  // lose the new one.
  if (Instance.Get() == this) Instance = nullptr;
}

FS_REGISTER_COMPONENT(LevelManager) {
  type.Field("_player", &LevelManager::_player);
  type.Operation("StartTheGame", &LevelManager::StartTheGame);
}

}  // namespace fs::GamePlay
