/*
 * Keeps a target's health and its knock-back movement, which run independently of each other.
 * SetModel must come before Init, which fills the health and stores the rest position. Shoot
 * lowers the health and starts the movement that Update then carries out, and the hit that empties
 * the health raises Died once until ReSpawn.
 */
#include "rapidshot/game/Target.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "rapidshot/game/Templates.h"

namespace fs::Rapidshot::Game {

void Target::Init() {
  if (_initialized) return;
  if (_model.targetTemplate.empty()) throw InvalidOperationException("You have Set Model Before Initialize");
  Vector3 p = transform().position();
  _normalPosition = Vector2(p.x, p.y);
  _currentHealth = MaxHealth();
  _initialized = true;
}

void Target::Shoot(const ShootInfo& hit) {
  if (_isDied) return;
  _state = State::MovingForward;
  // Clamped at 0: a hit of 8 on a health of 5 leaves 0, not -3.
  _currentHealth = std::max(_currentHealth - hit.Damage, 0.0f);
  if (!_damageEffect.empty())
    if (SceneObject* effect = PutUp(_damageEffect, Vector3(hit.ShootPosition.x, hit.ShootPosition.y, 0)))
      Destroy(effect, kEffectSeconds);
  if (_currentHealth <= 0) Die();
}

void Target::Die() {
  if (_isDied) return;
  // Set before the event because the conductor calls ReSpawn from its handler. Set afterwards, it
  // would leave the revived target marked as dead.
  _isDied = true;
  Died.Invoke();
}

void Target::ReSpawn() {
  // Position and movement state are left alone, so the knock-back of the fatal hit plays on.
  _isDied = false;
  _currentHealth = MaxHealth();
}

void Target::Update() {
  if (!_initialized) return;
  const Vector3 knockBack(_normalPosition.x + _moveDistance, _normalPosition.y, 0);
  const Vector3 rest(_normalPosition.x, _normalPosition.y, 0);
  const float step = _moveSpeed * Time::deltaTime();
  const Vector3 here = transform().position();
  if (_state == State::MovingForward) {
    // MoveTowards stops at its goal instead of passing it, so this comparison can succeed. The
    // default 0.25 at 4 units per second takes about 0.06 s each way.
    if (here == knockBack) _state = State::Returning;
    else transform().SetPosition(Vector3::MoveTowards(here, knockBack, step));
  } else if (_state == State::Returning) {
    if (here == rest) {
      transform().SetPosition(rest);
      _state = State::Normal;
    } else {
      transform().SetPosition(Vector3::MoveTowards(here, rest, step));
    }
  }
}

FS_REGISTER_COMPONENT(Target) {
  type.Field("_moveDistance", &Target::_moveDistance)
      .Field("_moveSpeed", &Target::_moveSpeed)
      .Field("_damageEffect", &Target::_damageEffect);
}

}  // namespace fs::Rapidshot::Game
