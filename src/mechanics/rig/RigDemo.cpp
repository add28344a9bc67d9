/*
 * Update works the gun on the same object on a timer. A loaded bolt is fired; an unloaded one at
 * rest is charged, after an empty provider has been reloaded. The changed time scale is global, so
 * it is put back on destruction.
 */
#include "mechanics/rig/RigDemo.h"

#include "mechanics/gun/Gun.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

void RigDemo::Charge(Gun& gun) {
  BoltCarrier* c = gun.boltCarrier();
  _charging = true;
  // The return starts from the draw's callback and _charging clears from the return's, so Update
  // takes no step until both strokes are done.
  c->AutoMoveHandleTo(c->maxPosition(), 1.0f, [this, c] { c->ReturnTheHandle([this] { _charging = false; }); });
}

void RigDemo::Start() {
  if (timeScale > 0 && timeScale != 1) {
    _previousTimeScale = Time::timeScale();
    Time::SetTimeScale(timeScale);
  }
}

void RigDemo::OnDestroy() {
  if (_previousTimeScale >= 0) Time::SetTimeScale(_previousTimeScale);
}

void RigDemo::Update() {
  Gun* gun = GetComponent<Gun>();
  BoltCarrier* c = gun ? gun->boltCarrier() : nullptr;
  SafetySwitch* s = gun ? gun->MSafetySwitchDetails().safetySwitch.Get() : nullptr;
  if (!c || !c->enabled()) return;
  // A negative wait means no countdown is running: at first, or after one ran out during charging.
  if (_wait < 0) _wait = startDelay;
  _wait -= Time::deltaTime();
  if (_wait > 0 || _charging) return;
  _wait = interval;
  if (s && s->safetyMode == SafetySwitch::SafetyMode::LOCK) s->safetyMode = SafetySwitch::SafetyMode::SINGLE;
  if (c->loaded()) {
    gun->ShootTheBullet({});
  } else if (c->currentState() == BoltCarrier::State::NONE || c->currentState() == BoltCarrier::State::RETURN_LOCKED) {
    if (BulletProvider* p = c->bulletProvider.Get(); p && p->currentBullets() == 0) p->Reload(-1);
    Charge(*gun);
  }
}

FS_REGISTER_COMPONENT(RigDemo) {
  type.Field("interval", &RigDemo::interval).Field("startDelay", &RigDemo::startDelay).Field("timeScale", &RigDemo::timeScale);
}

}  // namespace fs
