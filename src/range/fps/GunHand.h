// GunHand: the first-person hands that hold the built gun. They play "Fire" on every shot, reload
// (by themselves after a dry click, once idle), and zoom: the hands ease to the gun's zoom pose while
// both cameras narrow to its zoom fields of view, and back. Reloading zooms out first; zooming and
// starting to fire are refused while reloading. The hands and the gun sit on the weapon layer, which
// only the weapon camera draws and no bullet ray can hit. With a magnifying scope (`scopeOverlay`)
// the weapon camera draws nothing from the end of the zoom-in to the start of the zoom-out: the
// player looks through the scope, which the interface draws.
#pragma once

#include "mechanics/gun/GunFpsData.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/render/Camera.h"
#include "range/fps/FPSGun.h"

namespace fs {
class TransformRoutine;
}

namespace fs::GamePlay {

// Puts an object and everything under it on a layer.
void SetLayerRecursively(SceneObject& root, int layer);

class GunHand : public Component {
  FS_COMPONENT(GunHand)

 public:
  static constexpr const char* RELOAD_TRIGGER = "Reload";
  static constexpr const char* RELOAD_STATE = "Reload";
  static constexpr const char* IDLE_STATE = "Idle";
  static constexpr const char* FIRE_STATE = "Fire";
  static constexpr float REFILL_AT = 0.9f;  // normalised time of the reload clip when rounds go in

  Event<bool> AimStateChanged;

  RelativeTransform _normalRelativeTransform;
  Ref<Transform> _gunHolder;
  RelativeTransform _gunRelativeTransform;
  Ref<Transform> _magHolder;     // bones the magazine and the bolt follow during the reload clip
  Ref<Transform> _sliderHolder;
  Ref<Animator> _anim;
  float _normalFieldOfView = 60;
  bool _disableSetToCopyPos = false;
  Ref<Camera> wpnCamera;
  Ref<Camera> mainCamera;  // given by the player

  FPSGun* GetFPSGun() const { return _fpsGun.Get(); }
  // Once; never to none (InvalidOperationException).
  void SetFPSGun(FPSGun* gun);
  const GunFpsData& FpsData() const;
  float WpnAimCamFOV() const;
  bool overrideShowReticleOnZoom() const { return FpsData().overrideZoomReticle; }

  void StartAttacking();
  void StopAttacking();
  void Reload();
  bool TryStartAiming();
  bool TryStopAiming();
  bool Aiming() const { return _aiming; }
  bool Reloading() const { return _reloading; }
  // A zoom tween is running (in or out).
  bool Zooming() const;
  // Zoomed in through a magnifying scope: the gun and hands are hidden, the scope overlay is due.
  bool LookingThroughScope() const { return _throughScope; }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetAiming(bool aiming);
  void SetThroughScope(bool through);
  void OnShooted();
  void OnDryShooted();
  bool InState(const char* state) const;
  float StateTime() const;
  Routine ReloadRoutine();
  void Refill();
  // The gun's own reload sounds: a magazine's out as the reload clip starts and in at the refill;
  // an internal feed's cartridges going in at the refill.
  void PlayReloadSound(bool in);
  // Eases the hands and both cameras toward a pose and fields of view.
  void Zoom(const RelativeTransform& pose, float mainFov, float weaponFov, float speed, std::function<void()> done);

  Ref<FPSGun> _fpsGun;
  Ref<TransformRoutine> _aimTween;
  bool _aiming = false;
  bool _throughScope = false;
  uint32_t _weaponCameraMask = 0;  // the weapon camera's own layers, kept while looking through a scope
  bool _reloading = false;
  bool _autoReloadPending = false;
  // Hands built without an animator count as idle and finish a reload on the next frame.
  int _reloadFramesWithoutAnimator = 0;
};

}  // namespace fs::GamePlay
