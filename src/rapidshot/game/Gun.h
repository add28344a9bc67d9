// Rapidshot::Gun: the tap mode's side of a built gun, on the same object as its Gun. A tap fires it
// once within its fire rate and magazine: the built gun flashes, sounds and throws a case, and a flat
// ray with a little spread goes right from the fire point; only a hit spends a round and starts the
// wait. A shot kicks the gun back and tilts it; the last round starts a reload.
#pragma once

#include <optional>

#include "platform/core/Event.h"
#include "platform/core/Vector.h"
#include "rapidshot/game/ModeComponent.h"

namespace fs {
class Gun;
class Transform;
}  // namespace fs

// One hit of the tap mode: where it landed (world x, y) and its damage.
struct ShootInfo {
  fs::Vector2 ShootPosition;
  float Damage = 0;
};

namespace fs::Rapidshot {

class Gun : public Component {
  FS_RAPIDSHOT_COMPONENT(Gun)

 public:
  enum class FireState { Normal = 0, MovingForward = 1, Returning = 2 };

  Event<Gun*, bool> ReloadStateChanged;  // the gun, whether it is now reloading

  // ---- configured ----
  Vector2 _fireDisplacement{-0.3f, 0};  // how far a shot kicks the gun
  float _fireRotation = 6;              // degrees a shot tilts it
  float _normalFireRate = 0.1f;         // seconds between shots
  float _reloadTime = 1.5f;
  int _targetMask = ~0;                 // layers the shot ray can hit
  float _spread = 2;                    // degrees

  // Once: the fire point and magazine of the built gun, and the rest pose the kick returns to.
  void Init();
  // A shot when it may fire; a hit when its ray met something.
  std::optional<ShootInfo> Shoot();

  bool Initialized() const { return _initialized; }
  int CurrentBullet() const { return _currentBullet; }
  int MaxBullet() const { return _maxBullet; }
  FireState CurrentFireState() const { return _fireState; }
  bool Reloading() const { return _reloading; }
  bool FireRateBoost() const { return _fireRateBoost; }
  void SetFireRateBoost(bool on) { _fireRateBoost = on; }
  bool DamageBoost() const { return _damageBoost; }
  void SetDamageBoost(bool on) { _damageBoost = on; }
  float Spread() const { return _spread; }
  float FireDamage() const;   // the gun level's damage, times the damage boost while it is on
  float FireRate() const;     // seconds between shots; the fire-rate boost shortens them
  float ReloadTime() const { return _reloadTime; }
  std::optional<float> ReloadNormalized() const;  // progress of a running reload

 protected:
  void Start() override { Init(); }
  void Update() override;

 private:
  void Reload();
  void SetFireMoveNormalized(float value);

  Ref<Transform> _firePoint;
  float _fireMoveNormalized = 0;
  Vector2 _normalPosition;
  float _normalRotation = 0;
  double _minTimeAbleToFire = 0;
  int _currentBullet = 0, _maxBullet = 0;
  bool _initialized = false;
  FireState _fireState = FireState::Normal;
  bool _fireRateBoost = false, _damageBoost = false;
  bool _reloading = false;
  float _timeLeftToFinishReload = 0;
};

}  // namespace fs::Rapidshot
