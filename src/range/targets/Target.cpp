/*
 * Runs a target's life as a small state machine: rising, going down or shot. PlayClip marks a clip
 * as running and its completion method clears the mark, so a completion that comes twice or
 * belongs to a state already left is ignored. Hits arrive through the parts' events, lower the
 * health and may lead to Die. Both ways out announce their end first and destroy the object half a
 * second later.
 */
#include "range/targets/Target.h"

#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace fs::GamePlay {

const int Target::WAKE_UP_HASH = Animator::StringToHash("WakeUp");
const int Target::WAKE_DOWN_HASH = Animator::StringToHash("WakeDown");
const int Target::SHOOT_HASH = Animator::StringToHash("Shoot");
const int Target::SHOOT_IN_HEAD_HASH = Animator::StringToHash("ShootInHead");

IHealthBar* Target::HealthBar() const { return dynamic_cast<IHealthBar*>(_healthBar.Get()); }

void Target::Start() {
  for (Part* part : sceneObject().GetComponentsInChildren<Part>()) {
    // The parts are remembered so that OnDestroy can unsubscribe from the same ones.
    part->Damaged.Add(this, &Target::OnPartDamaged);
    _parts.emplace_back(part);
  }
  if (_haveHealth) {
    _currentHealth = MaxHealth();
    IHealthBarManager* bars = IHealthBarManager::Current();
    if (IHealthBar* bar = bars ? bars->GetNewHealthBar() : nullptr) {
      // Kept as a component reference, which turns empty if the bar is destroyed elsewhere;
      // HealthBar() casts it back.
      _healthBar = dynamic_cast<Component*>(bar);
      bar->Init(transform().position(), 1);
    }
  } else {
    _currentHealth = std::numeric_limits<float>::infinity();
  }
  WakeUp();
}

void Target::OnDestroy() {
  for (auto& part : _parts)
    if (part) part->Damaged.Remove(this, &Target::OnPartDamaged);
  // A bar outlives a target only while it fades after a death.
  if (IHealthBar* bar = HealthBar(); bar && !IsShooted()) Destroy(&_healthBar->sceneObject());
}

void Target::Update() { UpdateHealthBar(); }

void Target::UpdateHealthBar() {
  IHealthBar* bar = HealthBar();
  // At full health the bar is left alone, so it stays hidden until the first loss. With a maximum
  // of 100, a 30-point hit gives 0.7.
  if (!_haveHealth || !bar || _currentHealth == MaxHealth() || IsShooted()) return;
  float fraction = MaxHealth() > 0 ? _currentHealth / MaxHealth() : 0;
  bar->UpdateHealth(transform().position(), fraction);
}

void Target::WakeUp() {
  _state = State::WakeUp;
  PlayClip(WAKE_UP_HASH, &Target::OnCompleteWakeUpAnim);
}

void Target::OnCompleteWakeUpAnim() {
  if (_state != State::WakeUp || !_animating) return;
  OnWakedUp();
  _animating = false;
  WakedUp.Invoke(this);
}

void Target::WakeDown() {
  // A second call while going down would restart the clip, so it is ignored.
  if (_state != State::WakeUp && _state != State::None) return;
  _state = State::WakeDown;
  for (auto& part : partsToDisableFaster)
    if (part) part->SetActive(false);
  PlayClip(WAKE_DOWN_HASH, &Target::OnCompleteWakeDownAnim);
}

// A target lying down behind its cover takes no more hits.
void Target::OnCompleteWakeDownAnim() {
  if (_state != State::WakeDown || !_animating) return;
  OnWakedDown();
  _animating = false;
  SetAllPartsActive(false);
  WakedDown.Invoke(this);
  Destroy(&sceneObject(), 0.5f);
}

void Target::OnPartDamaged(Part* part, float) {
  if (IsShooted() || !part) return;
  Damage(*part);
}

void Target::Damage(Part& part) {
  Ref<Part> hit(part);
  // With 25 health and 10-point hits the value runs 15, 5, -5, so the third hit kills.
  if (_haveHealth) _currentHealth -= part.Points();
  Damaged.Invoke(this, &part);
  if (!hit) return;  // a listener destroyed the zone now: nothing left to die from
  if (!_haveHealth || _currentHealth <= 0) Die(part);
}

void Target::Die(Part& part) {
  if (IsShooted()) return;
  // Set before any callback runs, so a hit or a second Die raised from a listener returns early.
  _state = State::Shooted;
  SetAllPartsActive(false);
  PlayClip(part.PartType() == PartType::Head ? SHOOT_IN_HEAD_HASH : SHOOT_HASH, &Target::OnCompleteShootAnim);
  OnDie();
  if (IHealthBar* bar = HealthBar()) bar->OnDead();
  Died.Invoke(this, &part);
}

// Fires the down trigger on top of the shot clip without changing the state, so an end-of-down
// callback is ignored and ShootedDown remains the event that reports the end.
void Target::OnDie() { SetTrigger(WAKE_DOWN_HASH); }

void Target::OnCompleteShootAnim() {
  if (!IsShooted() || !_animating) return;
  _animating = false;
  ShootedDown.Invoke(this);
  Destroy(&sceneObject(), 0.5f);
}

void Target::SetAllPartsActive(bool active) {
  for (Part* part : sceneObject().GetComponentsInChildren<Part>(true)) part->SetActive(active);
}

void Target::SetTrigger(int hash) {
  if (_anim) _anim->SetTrigger(hash);
}

void Target::PlayClip(int hash, void (Target::*completion)()) {
  // Set before the clip starts, because the completion methods return early without it.
  _animating = true;
  if (_anim)
    _anim->SetTrigger(hash);
  else
    StartRoutine(CompleteNextFrame(completion));
}

Routine Target::CompleteNextFrame(void (Target::*completion)()) {
  // Waiting a frame lets the caller finish first: Die, for example, raises Died before ShootedDown
  // can follow.
  co_await NextFrame{};
  (this->*completion)();
}

}  // namespace fs::GamePlay
