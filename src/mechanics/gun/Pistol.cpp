/*
 * Turns slide travel into hammer rotation and holds a shot back until the hammer has fallen. While
 * subscribed, OnSlideMoved receives the carrier's travel and maps it onto the arc between the down
 * and cocked attitudes. A shot instead runs a rotation routine to the down attitude, whose end
 * callback hands over to the base class's shot. Both movements report through TraceHammer, which
 * remembers the last state it wrote.
 */
#include "mechanics/gun/Pistol.h"

#include <cmath>

#include "motion/TransformRoutine.h"

namespace fs {

// Inside a destructor the virtual call resolves to Pistol's own version, which removes the slide
// handler and then runs the base's clean-up.
Pistol::~Pistol() { OnDeactivated(); }

void Pistol::OnActivated() {
  GunWithMagazine::OnActivated();
  BoltCarrier* c = boltCarrier();
  if (!c || _slideSubscribed) return;
  c->OnBoltHandleMoved.Add(this, &Pistol::OnSlideMoved);
  _slideSubscribed = true;
}

void Pistol::OnDeactivated() {
  if (_slideSubscribed) {
    if (BoltCarrier* c = boltCarrier()) c->OnBoltHandleMoved.Remove(this, &Pistol::OnSlideMoved);
    // Cleared even when the carrier is already gone, so a later activation can subscribe again.
    _slideSubscribed = false;
  }
  GunWithMagazine::OnDeactivated();
}

void Pistol::OnSlideMoved(float n) {
  Transform* hammer = _hammerDetails.hammerTrans.Get();
  Transform* down = _hammerDetails.minPoint.Get();
  Transform* cocked = _hammerDetails.maxPoint.Get();
  if (!hammer || !down || !cocked) return;
  const float s = _hammerDetails.startAndEndNormalizedOfBoltCarrier.x;
  const float e = _hammerDetails.startAndEndNormalizedOfBoltCarrier.y;
  BoltCarrier* c = boltCarrier();
  const bool holdsCartridge = c && c->currentBullet();
  if (n < s) {
    if (holdsCartridge) return;
    // Without a cartridge the hammer rides the slide home: come to rest down, not wherever the last
    // step inside the range left it.
    n = s;
  }
  // A fast slide can jump past the end of the range in one step; setting the cocked attitude
  // outright keeps the hammer from stopping short.
  if (n > e) {
    hammer->SetRotation(cocked->rotation());
    TraceHammer();
    return;
  }
  // With the default range of 0.1 to 0.6, travel of 0.35 gives (0.35 - 0.1) / 0.5 = 0.5, so the
  // hammer stands halfway back.
  Quaternion r = Quaternion::Lerp(down->rotation(), cocked->rotation(), (n - s) / (e - s));
  // With a cartridge in the slide's way the hammer is only pushed further back, never let down.
  if (holdsCartridge &&
      Quaternion::Angle(r, down->rotation()) <= Quaternion::Angle(hammer->rotation(), down->rotation()))
    return;
  hammer->SetRotation(r);
  TraceHammer();
}

const char* Pistol::HammerState() const {
  Transform* down = _hammerDetails.minPoint.Get();
  Transform* cocked = _hammerDetails.maxPoint.Get();
  if (!down || !cocked) return "down";
  const float full = Quaternion::Angle(down->rotation(), cocked->rotation());
  const float a = HammerAngle();
  // If the two attitudes are 60 degrees apart, under 0.5 reads as down, over 59.5 as cocked, and
  // the rest as part.
  if (a < kHammerRestDegrees) return "down";
  if (a > full - kHammerRestDegrees) return "cocked";
  return "part";
}

void Pistol::TraceHammer() {
  const char* state = HammerState();
  // Compares text, not pointers, since the remembered state is a std::string; slide steps that
  // leave the state alone write nothing.
  if (state == _tracedHammerState) return;
  _tracedHammerState = state;
  Trace("hammer", state);
}

void Pistol::ShootTheBullet(std::function<void()> onFinished) {
  BoltCarrier* c = boltCarrier();
  if (!c || !c->loaded()) return;
  Transform* hammer = _hammerDetails.hammerTrans.Get();
  Transform* down = _hammerDetails.minPoint.Get();
  if (!hammer || !down) {
    GunWithMagazine::ShootTheBullet(std::move(onFinished));
    return;
  }
  TransformRoutine& host = TransformRoutine::Create(&sceneObject());
  _hammerFall = &host;
  host.RotateTransform(
      *hammer, down->rotation(),
      [this, onFinished = std::move(onFinished)] {
        // Cleared before the shot, so hammerFalling() is already false when the base class fires.
        _hammerFall = nullptr;
        TraceHammer();
        GunWithMagazine::ShootTheBullet(onFinished);
      },
      {}, shootingSpeedFactor * kHammerFallDegreesPerSecond, Space::World);
}

float Pistol::HammerAngle() const {
  Transform* hammer = _hammerDetails.hammerTrans.Get();
  Transform* down = _hammerDetails.minPoint.Get();
  return hammer && down ? Quaternion::Angle(hammer->rotation(), down->rotation()) : 0.0f;
}

void Pistol::CheckData(std::vector<DataFault>& faults) const {
  GunWithMagazine::CheckData(faults);
  if (!_hammerDetails.hammerTrans) faults.push_back({"_hammerDetails.hammerTrans", "the pistol has no hammer"});
  if (!_hammerDetails.minPoint || !_hammerDetails.maxPoint)
    faults.push_back({"_hammerDetails.minPoint", "the hammer's down and cocked attitudes must both be set"});
  const Vector2 range = _hammerDetails.startAndEndNormalizedOfBoltCarrier;
  // The slide's share is divided by e - s: it must be a real, forward range.
  if (!std::isfinite(range.x) || !std::isfinite(range.y) || !(range.y > range.x))
    faults.push_back({"_hammerDetails.startAndEndNormalizedOfBoltCarrier",
                      "the slide's cocking range must end after it starts"});
}

}  // namespace fs
