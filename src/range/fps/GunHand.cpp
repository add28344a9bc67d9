/*
 * Mounts the gun on the hands and runs their reload and zoom. SetFPSGun places the gun and
 * subscribes to its shots; a dry click queues a reload that waits for the gun and the animator to
 * be ready. Reload runs as a routine: zoom out, play the clip, refill near its end. Zooming runs
 * as one tween at a time, whose end callback completes the change of state. _reloading and _aiming
 * tie the two together: the first refuses a zoom-in, the second holds the reload back until the
 * zoom-out is over.
 */
#include "range/fps/GunHand.h"

#include <utility>

#include "core/LateCall.h"
#include "mechanics/gun/GunWithMagazine.h"
#include "mechanics/gun/GunWithoutMagazine.h"
#include "mechanics/MagazineHolder.h"
#include "mechanics/MechanicsUtils.h"
#include "mechanics/MechanismTrace.h"
#include "motion/TransformRoutine.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "range/fps/FPSGun.h"
#include "range/targets/HitTypes.h"

namespace fs::GamePlay {

namespace {
constexpr float kZoomInSpeed = 10;
constexpr float kZoomOutSpeed = 7;
constexpr float kDefaultWeaponZoomFov = 60;

void Place(Transform& t, const RelativeTransform& pose) {
  t.SetLocalPosition(pose.position);
  t.SetLocalEulerAngles(pose.eulerAngle);
  t.SetLocalScale(pose.scale);
}
}  // namespace

void SetLayerRecursively(SceneObject& root, int layer) {
  root.SetLayer(layer);
  for (size_t i = 0; i < root.transform().childCount(); ++i) SetLayerRecursively(root.transform().GetChild(i).sceneObject(), layer);
}

// Without a gun this refers to a static empty record, so callers need no null check and the
// reference stays valid.
const GunFpsData& GunHand::FpsData() const {
  static const GunFpsData kNone;
  return _fpsGun ? _fpsGun->FpsData() : kNone;
}

// A field of view of 0 in the gun's data counts as not set and gives 60.
float GunHand::WpnAimCamFOV() const {
  const float fov = FpsData().zoomFieldOfViewWpnCamera;
  return fov == 0 ? kDefaultWeaponZoomFov : fov;
}

void GunHand::SetFPSGun(FPSGun* gun) {
  if (!gun) throw InvalidOperationException("The hands need a first-person gun");
  if (_fpsGun) throw InvalidOperationException("The hands already hold a gun");
  _fpsGun = gun;
  gun->Shooted.Add(this, &GunHand::OnShooted);
  gun->DryShooted.Add(this, &GunHand::OnDryShooted);
  Transform& g = gun->transform();
  g.SetParent(_gunHolder ? _gunHolder.Get() : &transform(), false);
  Place(g, _gunRelativeTransform);
  // Done after the gun is placed: once under the hand's bones, the magazine and bolt no longer
  // move with the gun, so moving them earlier would leave them behind.
  if (!_disableSetToCopyPos && gun->GetGun()) {
    if (auto* magGun = dynamic_cast<GunWithMagazine*>(gun->GetGun()); magGun && _magHolder)
      if (MagazineHolder* holder = magGun->magazineHolder())
        if (Magazine* magazine = holder->magazine()) magazine->transform().SetParent(_magHolder.Get(), true);
    if (BoltCarrier* carrier = gun->GetBoltCarrier(); carrier && _sliderHolder) carrier->transform().SetParent(_sliderHolder.Get(), true);
  }
  // The layer is set after all the reparenting, and for the gun separately, since the gun holder
  // need not lie under the hands' object.
  SetLayerRecursively(sceneObject(), static_cast<int>(Layer::Weapon));
  SetLayerRecursively(gun->sceneObject(), static_cast<int>(Layer::Weapon));
}

// The string_view makes this a comparison of text, not of pointers.
bool GunHand::InState(const char* state) const {
  if (!_anim) return std::string_view(state) == IDLE_STATE;
  return _anim->GetCurrentAnimatorStateInfo(0).IsName(state);
}

float GunHand::StateTime() const { return _anim ? _anim->GetCurrentAnimatorStateInfo(0).normalizedTime : 1; }

void GunHand::OnShooted() {
  if (_anim) _anim->Play(FIRE_STATE, 0);
}

// The pending flag folds repeated dry clicks into one waiting reload. The wait needs the gun not
// to be attacking, so a single-shot gun reloads only after the trigger is released, and needs the
// idle state, so a running "Fire" clip finishes first.
void GunHand::OnDryShooted() {
  if (_autoReloadPending) return;
  _autoReloadPending = true;
  Ref<GunHand> self(this);
  LateCall::Create(&sceneObject()).Call(
      [self] { return !self || (self->_fpsGun && self->_fpsGun->AbleToReload() && self->InState(IDLE_STATE)); },
      [self] {
        if (!self) return;
        self->_autoReloadPending = false;
        self->Reload();
      });
}

void GunHand::StartAttacking() {
  if (_fpsGun && !_reloading) _fpsGun->StartAttacking();
}

// Not blocked by a reload, unlike starting, so a release in the middle of one still reaches the
// gun.
void GunHand::StopAttacking() {
  if (_fpsGun) _fpsGun->StopAttacking();
}

// Refuses quietly where FPSGun::Reload would throw: on a full magazine or while firing.
void GunHand::Reload() {
  if (_reloading || !_fpsGun || !_fpsGun->AbleToReload()) return;
  if (!InState(IDLE_STATE)) return;
  StartRoutine(ReloadRoutine());
}

Routine GunHand::ReloadRoutine() {
  // Raised before the waits below, so that no new zoom-in or fire can begin during them.
  _reloading = true;
  // The first loop starts the zoom-out; the second waits for its end callback, which is what
  // clears _aiming.
  if (_aiming) {
    while (_aiming && !TryStopAiming()) co_await NextFrame{};
    while (_aiming) co_await NextFrame{};
  }
  if (_fpsGun && _fpsGun->Attacking()) StopAttacking();
  PlayReloadSound(false);
  if (_anim) {
    _anim->SetTrigger(RELOAD_TRIGGER);
    // Both tests matter: just after the trigger the animator can still be in "Idle", whose own
    // time may already be past 0.9. A reload clip of 2 seconds refills at about 1.8.
    co_await WaitUntil{[this] { return InState(RELOAD_STATE) && StateTime() >= REFILL_AT; }};
  } else {
    co_await NextFrame{};
  }
  Refill();
}

void GunHand::Refill() {
  PlayReloadSound(true);
  // Whatever the refill meets, the hands are free again afterwards.
  try {
    // Checked again because frames have passed since Reload made the same test.
    if (_fpsGun && _fpsGun->AbleToReload()) _fpsGun->Reload();
  } catch (const InvalidOperationException& e) {
    Debug::LogWarning(std::string("GunHand: the reload did not refill: ") + e.what());
  }
  _reloading = false;
}

// A magazine gun returns from the first branch even when it has no clip. An internal feed has no
// sound for the start of a reload, only for the refill.
void GunHand::PlayReloadSound(bool in) {
  Gun* gun = _fpsGun ? _fpsGun->GetGun() : nullptr;
  if (!gun) return;
  if (const auto* holder = dynamic_cast<const MagazineHolder*>(gun->BulletProvideHolder())) {
    if (const AudioClip* clip = in ? holder->magInSound.Get() : holder->magOutSound.Get()) {
      Utils::PlaySound(clip);
      MechanismTrace::Record(*holder, "sound", in ? "magazine in" : "magazine out");
    }
    return;
  }
  auto* internalFeed = dynamic_cast<GunWithoutMagazine*>(gun);
  AudioSource* shellIn = internalFeed && in ? internalFeed->ammoInSound.Get() : nullptr;
  if (!shellIn) return;
  shellIn->PlayOneShot(shellIn->clip.Get());
  MechanismTrace::Record(*gun, "sound", "ammo in");
}

void GunHand::OnDisable() {
  // A reload cut short by leaving keeps no hold on the hands.
  _reloading = false;
  // Gives the weapon camera its layers back; otherwise its mask would stay 0 after the hands are
  // disabled.
  SetThroughScope(false);
  _autoReloadPending = false;
}

void GunHand::OnDestroy() {
  if (FPSGun* gun = _fpsGun.Get()) {
    gun->Shooted.Remove(this, &GunHand::OnShooted);
    gun->DryShooted.Remove(this, &GunHand::OnDryShooted);
  }
}

bool GunHand::Zooming() const { return static_cast<bool>(_aimTween); }

// Aiming covers the whole zoom: it turns true as the zoom-in starts and false when the zoom-out
// has ended. Listeners hear only real changes.
void GunHand::SetAiming(bool aiming) {
  if (_aiming == aiming) return;
  _aiming = aiming;
  AimStateChanged.Invoke(aiming);
}

void GunHand::SetThroughScope(bool through) {
  // This return also protects the saved mask: a second call with true would store the 0 already on
  // the camera, and the real layers would be lost.
  if (_throughScope == through) return;
  _throughScope = through;
  // The weapon camera draws nothing meanwhile; its mask, not its enabled state, so the scene's
  // teardown (which disables the hands) never switches on a camera that is going away.
  if (Camera* camera = wpnCamera.Get()) {
    if (through) _weaponCameraMask = std::exchange(camera->cullingMask, 0u);
    else camera->cullingMask = _weaponCameraMask;
  }
}

// Starts from the present pose and fields of view, so turning back halfway does not jump: a main
// camera going from 60 to 30 stands at 45 at t = 0.5, and a zoom-out begun there eases from 45 to
// 60. The pose's position and rotation are used, its scale is not.
void GunHand::Zoom(const RelativeTransform& pose, float mainFov, float weaponFov, float speed, std::function<void()> done) {
  // The old tween is stopped first, or two would write the same transform and cameras.
  if (TransformRoutine* running = _aimTween.Get()) running->StopRoutineManually();
  TransformRoutine& tween = TransformRoutine::Create(&sceneObject(), true);
  _aimTween = &tween;
  const Vector3 fromPosition = transform().localPosition();
  const Quaternion fromRotation = transform().localRotation();
  const Quaternion toRotation = Quaternion::Euler(pose.eulerAngle);
  const float fromMain = mainCamera ? mainCamera->fieldOfView : mainFov;
  const float fromWeapon = wpnCamera ? wpnCamera->fieldOfView : weaponFov;
  Ref<GunHand> self(this);
  tween.LerpNormalized(
      [self, fromPosition, fromRotation, toRotation, pose, fromMain, fromWeapon, mainFov, weaponFov](float t) {
        if (!self) return;
        self->transform().SetLocalPosition(Vector3::Lerp(fromPosition, pose.position, t));
        self->transform().SetLocalRotation(Quaternion::Lerp(fromRotation, toRotation, t));
        if (self->mainCamera) self->mainCamera->fieldOfView = fromMain + (mainFov - fromMain) * t;
        if (self->wpnCamera) self->wpnCamera->fieldOfView = fromWeapon + (weaponFov - fromWeapon) * t;
      },
      [self, done] {
        if (!self) return;
        // Cleared before the callback, so a new zoom started from inside it keeps its tween.
        self->_aimTween = nullptr;
        if (done) done();
      },
      speed, 0, 1.1f);
}

// _aiming is set at once, but the scope view and the orthographic switch wait for the end of the
// tween. An orthographic camera ignores its field of view, so switching earlier would hide the
// weapon camera's easing.
bool GunHand::TryStartAiming() {
  if (_aiming || _reloading) return false;
  SetAiming(true);
  const RelativeTransform pose = FpsData().zoomRelativeTransform;
  Ref<GunHand> self(this);
  const bool scope = FpsData().scopeOverlay;
  Zoom(pose, FpsData().zoomFieldOfView, WpnAimCamFOV(), kZoomInSpeed, [self, pose, scope] {
    if (self && scope) self->SetThroughScope(true);
    // A pose with isPerspective set puts the weapon camera into orthographic mode, with ortoSize
    // as its size.
    if (self && pose.isPerspective && self->wpnCamera) {
      self->wpnCamera->orthographic = true;
      self->wpnCamera->orthographicSize = pose.ortoSize;
    }
  });
  return true;
}

// Undoes the end of the zoom-in first, so the gun is drawn and the field of view counts again
// while easing back. Called again during the zoom-out, it returns true and starts a new one from
// the current pose.
bool GunHand::TryStopAiming() {
  if (!_aiming) return false;
  SetThroughScope(false);
  if (FpsData().zoomRelativeTransform.isPerspective && wpnCamera) wpnCamera->orthographic = false;
  Ref<GunHand> self(this);
  Zoom(_normalRelativeTransform, _normalFieldOfView, _normalFieldOfView, kZoomOutSpeed, [self] {
    if (self) self->SetAiming(false);
  });
  return true;
}

FS_REGISTER_COMPONENT(GunHand) {
  type.Field("_normalRelativeTransform", &GunHand::_normalRelativeTransform)
      .Field("_gunHolder", &GunHand::_gunHolder)
      .Field("_gunRelativeTransform", &GunHand::_gunRelativeTransform)
      .Field("_magHolder", &GunHand::_magHolder)
      .Field("_sliderHolder", &GunHand::_sliderHolder)
      .Field("_anim", &GunHand::_anim)
      .Field("_normalFieldOfView", &GunHand::_normalFieldOfView)
      .Field("_disableSetToCopyPos", &GunHand::_disableSetToCopyPos)
      .Field("wpnCamera", &GunHand::wpnCamera);
  type.Operation("StartAttacking", &GunHand::StartAttacking)
      .Operation("StopAttacking", &GunHand::StopAttacking)
      .Operation("Reload", &GunHand::Reload)
      .Operation("TryStartAiming", &GunHand::TryStartAiming)
      .Operation("TryStopAiming", &GunHand::TryStopAiming);
}

}  // namespace fs::GamePlay
