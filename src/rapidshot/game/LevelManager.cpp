/*
 * Sets up and runs the tap mode's scene. Awake publishes Instance and creates the boosts, Start
 * launches the StartGame routine, and that routine puts up the gun and the target before it
 * switches to Playing and raises GameStarted. From then on events drive the play: a target's death
 * throws loot and revives it, an unlocked level replaces it, and a boost's change is passed to the
 * player. Update ticks the boosts and handles Back. OnDestroy releases the boosts and the target
 * subscription.
 */
#include "rapidshot/game/LevelManager.h"

#include "core/SceneLoader.h"
#include "economy/ResourceManager.h"
#include "mechanics/gun/CatalogueGun.h"
#include "mechanics/gun/Gun.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "rapidshot/Providers.h"
#include "rapidshot/game/Templates.h"
#include "rapidshot/screens/UIManager.h"

namespace fs::Rapidshot::Game {
namespace {

// A whole amount drawn from a loot range, never below 0.
int Draw(Vector2 minAndMax) { return Model::WholeAmount(Random::Range(minAndMax.x, minAndMax.y)); }

}  // namespace

void LevelManager::Awake() {
  Instance = this;
  _details = GameManager::MRapidshotLoadDetails();
  // Slow motion of the gun scene must not carry into the mode.
  Time::SetTimeScale(1);
  try {
    // When this throws, Awake ends with _resource null and no boosts. OnEnable, OnDisable and
    // StartGame therefore test _resource before using it.
    _resource = &Resource::Current();
  } catch (const InvalidOperationException& e) {
    Debug::LogError(std::string("Rapidshot: ") + e.what());
    return;
  }
  for (BoostType type : {BoostType::FireRate, BoostType::Damage}) {
    _boosts->push_back(std::make_unique<Boost>(type, *_resource.Get()));
    // The boost itself does not know the guns; this subscription is how its state reaches them,
    // through the player.
    _boosts->back()->ActivationChanged.Add(this, &LevelManager::OnBoostActivationChanged);
  }
}

void LevelManager::OnEnable() {
  if (Resource* r = _resource.Get()) r->TargetUnlocked.Add(this, &LevelManager::OnTargetUnlocked);
}

void LevelManager::OnDisable() {
  if (Resource* r = _resource.Get()) r->TargetUnlocked.Remove(this, &LevelManager::OnTargetUnlocked);
}

void LevelManager::Start() { StartRoutine(StartGame()); }

SceneObject* LevelManager::PutUpGun(const RapidshotLoadDetails& details) {
  // Named for its build slot, so its saved look is restored.
  ::fs::Gun* gun = InstantiateCatalogueGun(details.gunId, BuiltGunName(details.gunId, details.loadIndex), _gunPoint.Get(), "Rapidshot");
  return gun ? &gun->sceneObject() : nullptr;
}

Routine LevelManager::StartGame() {
  SceneObject* placed = PutUpGun(_details);
  ::fs::Gun* built = placed ? placed->GetComponent<::fs::Gun>() : nullptr;
  if (built) {
    // Both flags are set before the Init call below, so they are in place when it runs.
    built->initOnStart = false;
    built->startWithInteraction = false;  // taps shoot here; the parts are not worked by touch
    built->Init();
    built->transform().SetLocalScale(Vector3(_gunScale, _gunScale, _gunScale));
    // The wait spans frames, in which the gun may be destroyed. The Ref is read again each time,
    // and built ends up null if the gun has gone.
    Ref<::fs::Gun> ref(built);
    while (ref.Get() && !ref.Get()->Initialized()) co_await NextFrame{};
    built = ref.Get();
  } else if (placed) {
    Debug::LogError("Rapidshot: the gun '" + placed->name() + "' has no Gun");
  }
  auto* tapGun = built ? dynamic_cast<Rapidshot::Gun*>(built->Rapidshot()) : nullptr;
  if (built && !tapGun) {
    Debug::LogError("Rapidshot: the gun '" + built->sceneObject().name() + "' has no tap-mode component");
  }
  // Called here so that the magazine and rest pose are ready before the player gets the gun,
  // whether or not its Start has run.
  if (tapGun) tapGun->Init();
  // A null gun is passed on too; the player then has nothing to fire, and the rest of the start
  // still goes ahead.
  if (Player* player = _player.Get()) player->SetFirstGun(tapGun);
  if (Resource* resource = _resource.Get()) {
    Model::Target model = resource->GetTarget();
    if (Target* target = PutUpTarget(model)) SetTarget(target);
  }
  // Set before the event, so handlers of GameStarted read Playing. From here on OnTargetUnlocked
  // also acts instead of leaving the target to this routine.
  _state = State::Playing;
  GameStarted.Invoke();
}

Target* LevelManager::PutUpTarget(const Model::Target& model) {
  Transform* point = _targetPoint.Get();
  SceneObject* placed = PutUp(model.targetTemplate, point ? point->position() : Vector3::zero());
  Target* target = placed ? placed->GetComponent<Target>() : nullptr;
  if (placed && !target) {
    Debug::LogError("Rapidshot: the target template '" + model.targetTemplate + "' has no Rapidshot.Target");
    // The copy is already in the scene, so it must be removed, or a useless object would stay at
    // the target point.
    Destroy(placed);
    return nullptr;
  }
  if (target) {
    // The model must come first: Init throws without a target template and takes the starting
    // health from the model.
    target->SetModel(model);
    target->Init();
  }
  return target;
}

void LevelManager::SetTarget(Target* target) {
  // Setting the same target again would otherwise raise TargetChanged for no change.
  if (target == _target.Get()) return;
  // The Died subscription moves along with the target, so just the current one can trigger loot
  // and a respawn.
  if (Target* old = _target.Get()) old->Died.Remove(this, &LevelManager::OnTargetDied);
  _target = target;
  if (target) target->Died.Add(this, &LevelManager::OnTargetDied);
  TargetChanged.Invoke(target);
}

void LevelManager::OnTargetDied() {
  Target* target = _target.Get();
  if (!target) return;
  // With no listener the loot is not even drawn.
  if (ThrewRewards.HasHandlers()) {
    const Model::Target::RewardDetails& loot = target->GetModel().rewardDetails;
    std::vector<Reward> rewards;
    // Nothing to pick up is not thrown: a pickup of 0 would only be noise on the screen.
    if (int coins = Draw(loot.minAndMaxCoins); coins > 0) rewards.emplace_back(Model::CurrencyType::Coin, coins);
    // Each currency is drawn on its own, so one death can throw both, one or neither.
    if (int diamonds = Draw(loot.minAndMaxDiamond); diamonds > 0)
      rewards.emplace_back(Model::CurrencyType::Diamond, diamonds);
    if (!rewards.empty()) ThrewRewards.Invoke(rewards);
  }
  // This runs inside the target's own Died event, so its health is full again by the time the
  // fatal Target::Shoot returns.
  target->ReSpawn();
}

void LevelManager::OnTargetUnlocked(Model::Target model) {
  // Before the game starts there is no target yet: the start puts up the new level's own.
  if (_state != State::Playing) return;
  if (Target* old = _target.Get()) {
    // Unsubscribed before the object is destroyed, and _target is cleared below, so SetTarget
    // finds no old target to deal with.
    old->Died.Remove(this, &LevelManager::OnTargetDied);
    Destroy(&old->sceneObject());
  }
  _target = nullptr;
  SetTarget(PutUpTarget(model));
}

void LevelManager::Update() {
  for (auto& boost : *_boosts) boost->Tick(Time::deltaTime());
  if (!Input::backPressed()) return;
  // Back closes a screen over the play panel first, as its Close button does.
  if (UIManager* ui = UIManager::Instance.Get(); ui && ui->PanelShowing()) ui->HidePanels();
  else Leave();
}

std::vector<IBoost*> LevelManager::Boosts() const {
  std::vector<IBoost*> boosts;
  // The pointers are borrowed: the boosts stay owned by _boosts and are freed in OnDestroy, so
  // callers must not keep them beyond that.
  for (const auto& b : *_boosts) boosts.push_back(b.get());
  return boosts;
}

Boost* LevelManager::GetBoost(BoostType type) const {
  for (const auto& b : *_boosts)
    if (b->BoostType() == type) return b.get();
  return nullptr;
}

void LevelManager::ActivateBoost(BoostType type) {
  Boost* boost = GetBoost(type);
  // Both refusals come before the use count is touched, so a refused call leaves it unchanged.
  if (!boost) throw InvalidOperationException(std::string("There is no boost of the type ") + BoostTypeName(type));
  if (boost->Active()) throw InvalidOperationException(std::string("The boost is already active: ") + BoostTypeName(type));
  // The count goes up before SetActive, so whatever the activation sets off already sees the new
  // number. The else branch means Damage, the one other type that Awake creates.
  if (type == BoostType::FireRate) Resource::SetCurrentFireRateUsedCount(Resource::CurrentFireRateUsedCount() + 1);
  else Resource::SetCurrentDamageRateUsedCount(Resource::CurrentDamageRateUsedCount() + 1);
  boost->SetActive(true);
}

void LevelManager::OnBoostActivationChanged(IBoost* boost, bool active) {
  Player* player = _player.Get();
  if (!player) return;
  if (boost->BoostType() == BoostType::FireRate) player->SetFireRateBoost(active);
  else player->SetDamageBoost(active);
}

void LevelManager::ExitToGunBuild() { GameManager::LoadTheBuild(_details.gunId, _details.loadIndex); }

void LevelManager::Leave() {
  if (_details.fromMenu) SceneLoader::LoadScene("Main", "Loading");
  else ExitToGunBuild();
}

void LevelManager::OnDestroy() {
  if (Target* target = _target.Get()) target->Died.Remove(this, &LevelManager::OnTargetDied);
  _boosts->clear();
  // Another manager may have put itself in Instance during its own Awake; that one must not be
  // wiped out.
  if (Instance.Get() == this) Instance = nullptr;
}

FS_REGISTER_COMPONENT(LevelManager) {
  type.Field("_targetPoint", &LevelManager::_targetPoint)
      .Field("_gunPoint", &LevelManager::_gunPoint)
      .Field("_player", &LevelManager::_player)
      .Field("_gunScale", &LevelManager::_gunScale);
  type.Operation("ExitToGunBuild", &LevelManager::ExitToGunBuild).Operation("Leave", &LevelManager::Leave);
}

}  // namespace fs::Rapidshot::Game
