// The gun's tilt while the bolt is drawn: the whole gun turns toward its tilted attitude as a hand
// would, following the smoothed bolt travel, and settles back to rest when the bolt's move ends.
#include <cmath>

#include "mechanics/gun/Gun.h"
#include "motion/TransformRoutine.h"
#include "platform/core/Time.h"

namespace fs {

float Gun::TiltAngle() const {
  return Quaternion::Angle(transform().rotation(), Quaternion::Euler(_boltCarrierDetails.startRotation));
}

float Gun::TiltFraction() const {
  Quaternion start = Quaternion::Euler(_boltCarrierDetails.startRotation);
  float full = Quaternion::Angle(Quaternion::Euler(_boltCarrierDetails.endRotation), start);
  if (full < 1e-3f) return 0;  // no tilt configured
  return Quaternion::Angle(transform().rotation(), start) / full;
}

TransformRoutine& Gun::NewTiltHost() {
  StopTilt();
  TransformRoutine& host = TransformRoutine::Create(&sceneObject(), true);
  _tiltHost = &host;
  return host;
}

void Gun::StopTilt() {
  if (PullWithPushSmoother* s = _pullWithPushSmoother->get(); s && _smootherToken) s->OnPullingOrPushingStateChanged.Remove(_smootherToken);
  _smootherToken = {};
  if (TransformRoutine* h = _tiltHost.Get()) h->StopRoutineManually();
  _tiltHost = nullptr;
}

void Gun::OnBoltMoveStart() {
  if (BulletGate* g = _bulletGate.Get(); g && !g->open()) g->SetOpen(true);  // the bolt pushes the cover open
  PullWithPushSmoother* smoother = _pullWithPushSmoother->get();
  BoltCarrier* c = boltCarrier();
  if (!smoother || !c) return;
  smoother->SetResultNormalized(TiltFraction());
  if (c->normalized() <= 0.98f) return;
  // Grabbed while already fully back: lean on toward the tilted attitude until the push begins.
  Quaternion end = Quaternion::Euler(_boltCarrierDetails.endRotation);
  NewTiltHost().CallRoutineForEveryFrame([] { return false; },
                                         [this, end] {
                                           transform().SetRotation(Quaternion::Lerp(transform().rotation(), end, Time::deltaTime() * 10));
                                           if (PullWithPushSmoother* s = _pullWithPushSmoother->get()) s->SetResultNormalized(TiltFraction());
                                         },
                                         {});
  _smootherToken = smoother->OnPullingOrPushingStateChanged.Add([this](PullWithPushSmoother* s) {
    if (s->pulling() == false) StopTilt();
  });
}

void Gun::OnBoltHandleMoved(float normalized) {
  PullWithPushSmoother* smoother = _pullWithPushSmoother->get();
  if (_currentMode != Mode::LOADING || !smoother) return;
  smoother->Update(normalized);
  Vector3 a = _boltCarrierDetails.startRotation, b = _boltCarrierDetails.endRotation;
  float t = smoother->resultNormalized();
  transform().SetEulerAngles(a + (b - a) * t);
}

void Gun::OnBoltMoveEnd() {
  // The lean toward the tilted attitude never ends by itself: the move's end stops it.
  StopTilt();
  if (std::fabs(TiltFraction()) <= 0.03f) return;
  Quaternion start = Quaternion::Euler(_boltCarrierDetails.startRotation);
  NewTiltHost().CallRoutineForEveryFrame(
      [this, start] { return Quaternion::Angle(transform().rotation(), start) < 0.1f; },
      [this, start] { transform().SetRotation(Quaternion::Lerp(transform().rotation(), start, Time::deltaTime() * 20)); },
      [this] { _tiltHost = nullptr; });
}

}  // namespace fs
