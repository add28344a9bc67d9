// Rapidshot::Game::LevelManager: the tap mode's conductor, one per "RapidshotScene". It puts up the
// built gun of the load record (enlarged, at the gun point) and the target of the stored target level,
// throws loot when the target dies and brings it straight back, runs the two boosts, and swaps the
// target when a target level is bought. The mode never ends; Back returns to the gun scene.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "mechanics/NotCopied.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "rapidshot/game/Boost.h"
#include "rapidshot/game/Player.h"
#include "rapidshot/game/Target.h"

namespace fs::Rapidshot::Game {

class LevelManager : public Component {
  FS_RAPIDSHOT_COMPONENT(LevelManager)

 public:
  enum class State { None = 0, Playing = 1, GameOver = 2 };
  using Reward = std::pair<Model::CurrencyType, int>;

  static inline Ref<LevelManager> Instance;
  // Shared by every subscriber for the whole run of the app.
  static inline Event<> GameStarted;
  static inline Event<Target*> TargetChanged;
  static inline Event<std::vector<Reward>> ThrewRewards;

  // ---- configured ----
  Ref<Transform> _targetPoint, _gunPoint;
  Ref<Player> _player;
  float _gunScale = 4;

  std::vector<IBoost*> Boosts() const;
  Boost* GetBoost(BoostType type) const;
  Player* GetPlayer() const { return _player.Get(); }
  Target* GetTarget() const { return _target.Get(); }
  State CurrentState() const { return _state; }

  // Refuses a boost that is already on, or a type without one (InvalidOperationException).
  void ActivateBoost(BoostType type);
  // Back to the gun scene with the same gun and build slot.
  void ExitToGunBuild();
  // Back where the mode was entered from: the main menu, or the gun scene.
  void Leave();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine StartGame();
  SceneObject* PutUpGun(const RapidshotLoadDetails& details);
  Target* PutUpTarget(const Model::Target& model);
  void SetTarget(Target* target);
  void OnTargetDied();
  void OnTargetUnlocked(Model::Target model);
  void OnBoostActivationChanged(IBoost* boost, bool active);

  RapidshotLoadDetails _details;
  NotCopied<std::vector<std::unique_ptr<Boost>>> _boosts;
  Ref<Resource> _resource;
  Ref<Target> _target;
  State _state = State::None;
};

}  // namespace fs::Rapidshot::Game
