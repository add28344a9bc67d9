// Rapidshot::Game::Target: the one target on the screen. A hit knocks it back, shows the hit effect
// and takes damage; at no health it dies once, and the conductor brings it back at full health.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Vector.h"
#include "rapidshot/Model.h"
#include "rapidshot/game/Gun.h"

namespace fs::Rapidshot::Game {

class Target : public Component {
  FS_RAPIDSHOT_COMPONENT(Target)

 public:
  enum class State { Normal = 0, MovingForward = 1, Returning = 2 };

  Event<> Died;

  // ---- configured ----
  float _moveDistance = 0.25f;     // knock-back, world units to the right
  float _moveSpeed = 4;            // units per second
  std::string _damageEffect;       // template of the hit effect, shown for 3 s where a shot lands

  // Once, after Model is set: refuses a model without a target template.
  void Init();
  void Shoot(const ShootInfo& hit);
  void ReSpawn();

  const Model::Target& GetModel() const { return _model; }
  void SetModel(Model::Target model) { _model = std::move(model); }
  bool Initialized() const { return _initialized; }
  bool IsDied() const { return _isDied; }
  State CurrentState() const { return _state; }
  float CurrentHealth() const { return _currentHealth; }
  float MaxHealth() const { return _model.health; }

  static constexpr float kEffectSeconds = 3;

 protected:
  void Update() override;

 private:
  void Die();

  Model::Target _model;
  Vector2 _normalPosition;
  State _state = State::Normal;
  float _currentHealth = 0;
  bool _initialized = false;
  bool _isDied = false;
};

}  // namespace fs::Rapidshot::Game
