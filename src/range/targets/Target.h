// Target: a pop-up target. It rises, stands, goes down again and is removed; its hit zones (Parts)
// report hits, which cost health or, without health, kill at once. The animator's rise, down and
// shot clips call back at their ends; a target without an animator completes each on the next frame.
// TimeoutTarget stands for a time; MoveTarget slides along a track (TargetKinds.h).
#pragma once

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "range/targets/HealthBar.h"
#include "range/targets/Part.h"

namespace fs::GamePlay {

class Target : public Component {
  FS_COMPONENT(Target)

 public:
  enum class State { None = 0, WakeUp = 1, WakeDown = 2, Shooted = 3 };

  static const int WAKE_UP_HASH;
  static const int WAKE_DOWN_HASH;
  static const int SHOOT_HASH;
  static const int SHOOT_IN_HEAD_HASH;

  Ref<Animator> _anim;
  float _health = 100;
  bool _haveHealth = false;
  std::vector<Ref<Part>> partsToDisableFaster;  // off as soon as the target starts going down

  Event<Target*> WakedUp;
  Event<Target*> WakedDown;
  Event<Target*> ShootedDown;
  Event<Target*, Part*> Died;
  Event<Target*, Part*> Damaged;

  float MaxHealth() const { return _health; }
  void SetMaxHealth(float health) { _health = health; }
  bool HaveHealth() const { return _haveHealth; }
  void SetHaveHealth(bool have) { _haveHealth = have; }
  State CurrentState() const { return _state; }
  bool Animating() const { return _animating; }
  float Health() const { return _currentHealth; }
  bool IsShooted() const { return _state == State::Shooted; }
  IHealthBar* HealthBar() const;

  void WakeUp();
  // From standing (or rising) only: a shot target stays shot.
  void WakeDown();

  // The ends of the rise, down and shot clips.
  void OnCompleteWakeUpAnim();
  void OnCompleteWakeDownAnim();
  void OnCompleteShootAnim();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  virtual void OnWakedUp() {}
  virtual void OnWakedDown() {}
  virtual void OnDie();
  // The base step of every frame: keeps a hurt target's bar over it.
  void UpdateHealthBar();
  void SetTrigger(int hash);

 private:
  void OnPartDamaged(Part* part, float points);
  void Damage(Part& part);
  void Die(Part& part);
  void SetAllPartsActive(bool active);
  void PlayClip(int hash, void (Target::*completion)());
  Routine CompleteNextFrame(void (Target::*completion)());

  State _state = State::None;
  bool _animating = false;
  float _currentHealth = 0;
  std::vector<Ref<Part>> _parts;
  Ref<Component> _healthBar;
};

}  // namespace fs::GamePlay
