// FPSGun: the built gun as a first-person weapon in the range modes. It counts the magazine's
// rounds, fires at most once per the gun's fire rate (SingleFireFPSGun: one shot a press;
// ContinuesFPSGun: every frame the trigger is held), sends each shot along the ray through the
// middle of the screen, and clicks dry when empty. The hands listen to Shooted and DryShooted.
#pragma once

#include "mechanics/gun/Gun.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace fs {
struct RaycastHit;
}

namespace fs::GamePlay {

class FPSGun : public Component {
 public:
  static constexpr const char* StaticTypeName() { return "FPSGun"; }

  Event<> Shooted, DryShooted;
  Event<> BulletsChanged;  // the bullet label follows it
  // Each shot's ray, before it deals its damage: what it met (nullptr: nothing on the bullet layers).
  Event<const fs::RaycastHit*> ShotLanded;

  int MaxBullet = 0;
  int CurrentBullet = 0;
  bool isCamera = false;  // the camera range: shots hit nothing

  // A single or automatic weapon by the gun's fire kind, added to the gun's object and initialised.
  static FPSGun& CreateFrom(Gun& gun, bool isCamera = false);
  // The fire kind the gun is set to: the selector when it is on single or automatic, otherwise the
  // kind of a gun without a selector (a selector on safe still fires as the gun's own kind).
  static Gun::NonSafetyType FireKindOf(const Gun& gun);

  Gun* GetGun() const { return _gun.Get(); }
  // Once; never to none (InvalidOperationException).
  void SetGun(Gun* gun);
  const GunFpsData& FpsData() const { return _fpsData; }
  void Init();
  bool Initialized() const { return _initialized; }
  bool Attacking() const { return _attacking; }
  float FireRate() const { return _gun ? _gun->NormalFireRate() : 0; }
  BoltCarrier* GetBoltCarrier() const { return _gun ? _gun->boltCarrier() : nullptr; }
  bool AbleToReload() const { return CurrentBullet != MaxBullet && !_attacking; }
  int ShotsFired() const { return _shotsFired; }

  void StartAttacking();
  void StopAttacking();
  // A full magazine, or one while firing: InvalidOperationException.
  void Reload();

 protected:
  virtual void OnStartAttacking() = 0;
  virtual void OnStopAttacking() = 0;
  virtual void Shoot();
  virtual void DryShoot();
  // True (and the next shot held back by the fire rate) when a shot may go now.
  bool FireRateAllows();

 private:
  Ref<Gun> _gun;
  GunFpsData _fpsData;
  bool _initialized = false;
  bool _attacking = false;
  int _shotsFired = 0;
  double _minTimeBoundForShoot = 0;
};

class SingleFireFPSGun final : public FPSGun {
  FS_COMPONENT(SingleFireFPSGun)

 protected:
  void OnStartAttacking() override;
  void OnStopAttacking() override {}
};

class ContinuesFPSGun final : public FPSGun {
  FS_COMPONENT(ContinuesFPSGun)

 protected:
  void OnStartAttacking() override {}
  void OnStopAttacking() override {}
  void Update() override;
};

}  // namespace fs::GamePlay
