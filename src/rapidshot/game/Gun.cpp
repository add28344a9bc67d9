/*
 * Fires a gun by tap and plays its kick and reload over time. Init takes the magazine size, fire
 * point and rest pose, and until it has run Shoot and Update do nothing. Shoot only sets state:
 * the round count, the earliest time of the next shot, the kick phase and, on the last round, the
 * reload. Update then carries the kick out and back and counts the reload down, announcing its end
 * through ReloadStateChanged.
 */
#include "rapidshot/game/Gun.h"

#include <algorithm>
#include <cmath>

#include "mechanics/gun/Gun.h"
#include "platform/core/Debug.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Physics2D.h"
#include "rapidshot/Resource.h"

namespace fs::Rapidshot {
namespace {

// The way out takes 1/30 s and the way back 1/20 s, so a slow frame can finish either in one step.
constexpr float kKickForwardSpeed = 30, kKickReturnSpeed = 20;  // of the kick's 0...1, per second

float BoostValue(BoostType type) { return Resource::Current().GetBoost(type).value; }

}  // namespace

void Gun::Init() {
  // Both Start and the conductor call this. A second run would refill the magazine and could take
  // a kicked pose for the rest pose.
  if (_initialized) return;
  ::fs::Gun* built = GetComponent<::fs::Gun>();
  _firePoint = built ? built->FirePoint() : nullptr;
  BulletProviderHolder* holder = built ? built->BulletProvideHolder() : nullptr;
  BulletProvider* provider = holder ? holder->bulletProvider() : nullptr;
  if (provider) {
    _maxBullet = provider->maxBullets();
  } else {
    Debug::LogWarning("Rapidshot::Gun: '" + sceneObject().name() + "' has no bullet provider; it holds 10 rounds");
    _maxBullet = 10;
  }
  _currentBullet = _maxBullet;
  Vector3 p = transform().position();
  _normalPosition = Vector2(p.x, p.y);
  _normalRotation = transform().eulerAngles().z;
  _initialized = true;
}

float Gun::FireDamage() const {
  float damage = Resource::Current().GetGun().damage;
  return _damageBoost ? damage * BoostValue(BoostType::Damage) : damage;
}

float Gun::FireRate() const {
  if (!_fireRateBoost) return _normalFireRate;
  // The boost multiplies the rate of fire, so it divides the wait; a factor of 0 or less leaves none.
  float factor = BoostValue(BoostType::FireRate);
  // A wait of 0.1 s with a factor of 2 becomes 0.05 s.
  return factor > 0 ? _normalFireRate / factor : 0.0f;
}

std::optional<float> Gun::ReloadNormalized() const {
  // Also keeps a reload time of 0 out of the division. With 1.5 s in all and 0.6 s left the result
  // is 0.9 / 1.5 = 0.6.
  if (!_reloading || _reloadTime <= 0) return std::nullopt;
  return (_reloadTime - _timeLeftToFinishReload) / _reloadTime;
}

std::optional<ShootInfo> Gun::Shoot() {
  if (!_initialized || Time::time() < _minTimeAbleToFire || _currentBullet <= 0 || _reloading) return std::nullopt;
  if (::fs::Gun* built = GetComponent<::fs::Gun>()) {
    built->PlayMuzzleFlashAtShootIfCan();
    built->PlaySoundAtShootIfCan();
    if (BoltCarrier* carrier = built->boltCarrier()) carrier->EjectShellOrBulletCorFPS();
  }
  // _spread is the whole cone, so 2 gives -1 to 1 degree. The angle is taken from the world's x
  // axis; the tilt of a running kick does not turn the ray.
  const float angle = Random::Range(-_spread / 2, _spread / 2) * Mathf::Deg2Rad;
  const Vector2 direction(std::cos(angle), std::sin(angle));
  const Vector3 from = _firePoint ? _firePoint->position() : transform().position();
  std::optional<RaycastHit2D> hit = Physics2D::Raycast(Vector2(from.x, from.y), direction, Physics::Infinity, _targetMask);
  if (!hit) return std::nullopt;
  _fireState = FireState::MovingForward;
  _currentBullet -= 1;
  // The wait is fixed here with the boost as it stands now; switching the boost later affects the
  // next shot's wait, not this one.
  _minTimeAbleToFire = Time::time() + FireRate();
  if (_currentBullet <= 0) Reload();
  return ShootInfo{hit->point, FireDamage()};
}

void Gun::Reload() {
  // This flag, not the timer, is what blocks Shoot. Update clears it, so even a reload time of 0
  // lasts until the next Update.
  _reloading = true;
  _timeLeftToFinishReload = _reloadTime;
  ReloadStateChanged.Invoke(this, true);
}

void Gun::SetFireMoveNormalized(float value) {
  _fireMoveNormalized = value;
  // Both position and tilt are worked out from the stored rest pose, not from the current one, so
  // repeated kicks do not drift. With the default settings 0.5 gives 0.15 to the left and 3
  // degrees.
  Vector2 p = Vector2::Lerp(_normalPosition, _normalPosition + _fireDisplacement, value);
  transform().SetPosition(Vector3(p.x, p.y, 0));
  Vector3 e = transform().eulerAngles();
  transform().SetEulerAngles(Vector3(e.x, e.y, Mathf::Lerp(_normalRotation, _normalRotation + _fireRotation, value)));
}

void Gun::Update() {
  if (!_initialized) return;
  const float dt = Time::deltaTime();
  if (_fireState == FireState::MovingForward)
    SetFireMoveNormalized(Mathf::MoveTowards(_fireMoveNormalized, 1, kKickForwardSpeed * dt));
  else if (_fireState == FireState::Returning)
    SetFireMoveNormalized(Mathf::MoveTowards(_fireMoveNormalized, 0, kKickReturnSpeed * dt));
  // Tested after the move, so the phase changes in the same frame the end is reached. The margins
  // absorb float rounding.
  if (_fireState == FireState::MovingForward && _fireMoveNormalized > 0.999f) _fireState = FireState::Returning;
  else if (_fireState == FireState::Returning && _fireMoveNormalized < 0.001f) _fireState = FireState::Normal;
  if (_timeLeftToFinishReload > 0) _timeLeftToFinishReload = std::max(_timeLeftToFinishReload - dt, 0.0f);
  if (_reloading && _timeLeftToFinishReload <= 0) {
    _reloading = false;
    // Refilled before the event, so its handlers already see a full magazine.
    _currentBullet = _maxBullet;
    ReloadStateChanged.Invoke(this, false);
  }
}

FS_REGISTER_COMPONENT(Gun) {
  type.Field("_fireDisplacement", &Gun::_fireDisplacement)
      .Field("_fireRotation", &Gun::_fireRotation)
      .Field("_normalFireRate", &Gun::_normalFireRate)
      .Field("_reloadTime", &Gun::_reloadTime)
      .Field("_targetMask", &Gun::_targetMask)
      .Field("_spread", &Gun::_spread);
}

}  // namespace fs::Rapidshot
