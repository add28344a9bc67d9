/*
 * Turns trigger presses into shots, dry clicks and events. CreateFrom picks the weapon type, gives
 * it the gun and then initialises it, in that order. StartAttacking and StopAttacking keep the
 * held state: the single weapon fires inside the press itself, the automatic one from Update. Both
 * pass through FireRateAllows and then either Shoot or DryShoot, depending on the rounds left.
 */
#include "range/fps/FPSGun.h"

#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "range/fps/PlayerController.h"
#include "range/targets/Shot.h"

namespace fs::GamePlay {

Gun::NonSafetyType FPSGun::FireKindOf(const Gun& gun) {
  if (const SafetySwitch* selector = gun.MSafetySwitchDetails().safetySwitch.Get()) {
    if (selector->safetyMode == SafetySwitch::SafetyMode::SINGLE) return Gun::NonSafetyType::SINGLE;
    if (selector->safetyMode == SafetySwitch::SafetyMode::CONTINUES) return Gun::NonSafetyType::CONTINUES;
  }
  return gun.MSafetySwitchDetails().nonSafetyType;
}

// The fire kind is read once, here; moving the selector later does not change the component that
// was added.
FPSGun& FPSGun::CreateFrom(Gun& gun, bool isCamera) {
  SceneObject& go = gun.sceneObject();
  FPSGun& weapon = FireKindOf(gun) == Gun::NonSafetyType::CONTINUES ? static_cast<FPSGun&>(go.AddComponent<ContinuesFPSGun>())
                                                                    : static_cast<FPSGun&>(go.AddComponent<SingleFireFPSGun>());
  weapon.isCamera = isCamera;
  weapon.SetGun(&gun);
  weapon.Init();
  return weapon;
}

void FPSGun::SetGun(Gun* gun) {
  if (!gun) throw InvalidOperationException("A first-person gun needs a gun");
  if (_gun) throw InvalidOperationException("The first-person gun already has its gun");
  _gun = gun;
  _fpsData = gun->SelectedGunFpsData();
}

// A gun without a bullet provider gets 0 of 0 rounds: each shot is then dry, and AbleToReload
// stays false.
void FPSGun::Init() {
  if (_initialized) return;
  if (!_gun) throw InvalidOperationException("Gun Should be set before initialize");
  _gun->ChangeViewPerspectiveForMuzzle();
  const BulletProviderHolder* holder = _gun->BulletProvideHolder();
  const BulletProvider* provider = holder ? holder->bulletProvider() : nullptr;
  MaxBullet = CurrentBullet = provider ? provider->maxBullets() : 0;
  _initialized = true;
  BulletsChanged.Invoke();
}

// The flag is set after the hook, so a single weapon's dry click is followed by _attacking being
// true, and a reload has to wait for the release.
void FPSGun::StartAttacking() {
  OnStartAttacking();
  _attacking = true;
}

void FPSGun::StopAttacking() {
  OnStopAttacking();
  _attacking = false;
}

// With a fire rate of 0.1, a shot at time 5.0 holds the next until time has passed 5.1. An empty
// gun does not move the bound, so dry clicks add no delay of their own.
bool FPSGun::FireRateAllows() {
  if (Time::time() <= _minTimeBoundForShoot) return false;
  if (CurrentBullet > 0) _minTimeBoundForShoot = Time::time() + FireRate();
  return true;
}

void FPSGun::Shoot() {
  if (CurrentBullet <= 0 || !_gun) return;
  if (PlayerController* look = PlayerController::Instance.Get()) look->OnShooted();
  --CurrentBullet;
  ++_shotsFired;
  BulletsChanged.Invoke();
  _gun->PlayMuzzleFlashAtShootIfCan();
  _gun->PlaySoundAtShootIfCan();
  if (BoltCarrier* carrier = _gun->boltCarrier(); carrier && carrier->_autoLoadBullet) carrier->EjectShellOrBulletCorFPS();
  if (!isCamera)
    if (Camera* camera = Camera::main()) {
      std::optional<fs::RaycastHit> hit = Cast(camera->ViewportPointToRay({0.5f, 0.5f, 0}));
      // The hit is a local value, so listeners must not keep the pointer after the call.
      ShotLanded.Invoke(hit ? &*hit : nullptr);
      if (hit) DamageAt(*hit);
    }
  Shooted.Invoke();
}

void FPSGun::DryShoot() { DryShooted.Invoke(); }

void FPSGun::Reload() {
  if (CurrentBullet == MaxBullet) throw InvalidOperationException("The gun is already full");
  if (_attacking) throw InvalidOperationException("The gun cannot reload while firing");
  CurrentBullet = MaxBullet;
  BulletsChanged.Invoke();
}

void SingleFireFPSGun::OnStartAttacking() {
  if (!FireRateAllows()) return;
  if (CurrentBullet > 0)
    Shoot();
  else
    DryShoot();
}

// An empty magazine clicks once and then drops the trigger, so holding it neither repeats the
// click nor resumes fire after a reload; a new press is needed.
void ContinuesFPSGun::Update() {
  if (!Attacking() || !FireRateAllows()) return;
  if (CurrentBullet > 0) {
    Shoot();
  } else {
    DryShoot();
    StopAttacking();
  }
}

namespace {
template <class T>
void DescribeFPSGun(TypeBuilder<T>& type) {
  type.Field("MaxBullet", &FPSGun::MaxBullet).Field("CurrentBullet", &FPSGun::CurrentBullet).Field("isCamera", &FPSGun::isCamera);
  type.Operation("StartAttacking", &FPSGun::StartAttacking).Operation("StopAttacking", &FPSGun::StopAttacking);
}
}  // namespace

FS_REGISTER_COMPONENT(SingleFireFPSGun) { DescribeFPSGun(type); }
FS_REGISTER_COMPONENT(ContinuesFPSGun) { DescribeFPSGun(type); }

}  // namespace fs::GamePlay
