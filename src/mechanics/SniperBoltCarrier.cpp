/*
 * Adds a turning handle to the base carrier's sliding bolt. Init builds a second detector that
 * feeds OnTurn, which writes the handle's local z angle; the lock state is not stored but worked
 * out from that angle at each read. The two motions gate each other: a slide reaches the base only
 * while the handle is UNLOCKED, and a turn is ignored once the bolt has slid past
 * maxUnLockableNormalizedOfHandle. loaded() also needs the handle LOCKED.
 */
#include "mechanics/SniperBoltCarrier.h"

#include <algorithm>

#include "mechanics/BoltCarrierFields.h"
#include "mechanics/MechanicsUtils.h"
#include "mechanics/MechanismTrace.h"
#include "platform/core/Time.h"

namespace fs {

SniperBoltCarrier::~SniperBoltCarrier() {
  // The first dereference opens the NotCopied wrapper, the second the unique_ptr, which is empty
  // if Init has not run.
  if (*_linerDetectorForRotation) (*_linerDetectorForRotation)->Dispose();
}

void SniperBoltCarrier::Init() {
  // Tested before the base Init, so that a repeated call does not replace the detector.
  if (inilized()) return;
  BoltCarrier::Init();
  auto d = std::make_unique<LinerInteractionDetector>(rotDirection, _boltHandle.Get(), _interactionProvider);
  if (rotDirectionTransform) d->SetTargetTransform(rotDirectionTransform.Get());
  d->OnDetectLinearMove.Add(this, &SniperBoltCarrier::OnTurn);
  // The enable calls made before Init found no detector, so the stored flag is handed over here.
  d->SetEnableInteraction(_enableInteraction);
  *_linerDetectorForRotation = std::move(d);
}

void SniperBoltCarrier::SetEnableInteraction(bool enable) {
  if (enable == _enableInteraction) return;
  BoltCarrier::SetEnableInteraction(enable);
  if (*_linerDetectorForRotation) (*_linerDetectorForRotation)->SetEnableInteraction(enable);
}

void SniperBoltCarrier::SetInteractionProvider(IInteractionProvider* provider) {
  if (provider == _interactionProvider) return;
  BoltCarrier::SetInteractionProvider(provider);
  if (*_linerDetectorForRotation) (*_linerDetectorForRotation)->SetInteractionProvider(provider);
}

float SniperBoltCarrier::handleAngle() const {
  // With a range of 0 to 60, a reading of 359.99 becomes -0.01 instead of counting as far past the
  // lifted end.
  return Utils::UnwrapAngle(_boltHandle->transform().localEulerAngles().z, minAndMaxHandleAngle.x, minAndMaxHandleAngle.y);
}

float SniperBoltCarrier::normalizedOnHandleRotation() const {
  // The signed division also serves a handle that lifts towards negative angles: with x = 0 and y
  // = -70, an angle of -35 gives 0.5. Equal angles would divide by zero; CheckData reports them.
  return (handleAngle() - minAndMaxHandleAngle.x) / (minAndMaxHandleAngle.y - minAndMaxHandleAngle.x);
}

SniperBoltCarrier::HandleLockState SniperBoltCarrier::handleLockState() const {
  float n = normalizedOnHandleRotation();
  if (n < lockAndUnLockNormalizedOfHandleRot.x) return HandleLockState::LOCKED;
  // A value exactly on either bound is NONE, and through the negated test so is NaN. With bounds
  // 0.1 and 0.9, 0.05 is LOCKED, 0.9 is NONE and 0.95 is UNLOCKED.
  if (!(n > lockAndUnLockNormalizedOfHandleRot.y)) return HandleLockState::NONE;
  return HandleLockState::UNLOCKED;
}

bool SniperBoltCarrier::loaded() const { return BoltCarrier::loaded() && handleLockState() == HandleLockState::LOCKED; }

Vector3 SniperBoltCarrier::handleRotateMoveDirection() const {
  return *_linerDetectorForRotation ? (*_linerDetectorForRotation)->detectDirection() : Vector3{};
}

void SniperBoltCarrier::OnTurn(Vector3 move) {
  // The handle can turn only while the bolt is at the start of its travel; further back its angle
  // is frozen, which also keeps its lock state.
  if (normalized() > maxUnLockableNormalizedOfHandle) return;
  HandleLockState before = handleLockState();
  Transform& h = _boltHandle->transform();
  Vector3 e = h.localEulerAngles();
  // The range may run downwards, but std::clamp needs its lower bound first.
  float lo = std::min(minAndMaxHandleAngle.x, minAndMaxHandleAngle.y), hi = std::max(minAndMaxHandleAngle.x, minAndMaxHandleAngle.y);
  // The drag's y component is scaled to degrees: a move of 0.02 turns the handle by 15.
  float z = std::clamp(handleAngle() + move.y * 750.0f, lo, hi);
  h.SetLocalEulerAngles({e.x, e.y, z});
  HandleLockState now = handleLockState();
  // The lock state's sounds: the bolt coming up once per lift, going down once per lock.
  if (now == HandleLockState::NONE) playSoundOnce = false;
  // playOnceSoundz true means the up sound is due next, false the down sound. Each sound flips it,
  // so jitter around a bound does not repeat a sound.
  if (now == HandleLockState::UNLOCKED && playOnceSoundz) {
    Utils::PlaySound(boltUpSound.Get(), Time::timeScale());
    playOnceSoundz = false;
  }
  // The exact comparison works because the clamp returns the bound itself. The down sound thus
  // waits for the turned-down end, not just for LOCKED.
  if (z == minAndMaxHandleAngle.x && !playOnceSoundz) {
    Utils::PlaySound(boltDownSound.Get(), Time::timeScale());
    playOnceSoundz = true;
  }
  // Recorded on a change of state only, not for each drag step.
  if (now != before)
    MechanismTrace::Record(*this, "handle", now == HandleLockState::LOCKED ? "locked" : now == HandleLockState::UNLOCKED ? "unlocked" : "between",
                           normalized());
}

void SniperBoltCarrier::OnDetectLinearMove(Vector3 delta) {
  if (handleLockState() == HandleLockState::UNLOCKED) BoltCarrier::OnDetectLinearMove(delta);
}

void SniperBoltCarrier::OnDetectorInteractionEnd(IInteractable*) {
  // The bolt stays where the finger left it: no return, no release sound.
  SetCurrentState(State::NONE);
}

void SniperBoltCarrier::CheckData(std::vector<DataFault>& faults) const {
  BoltCarrier::CheckData(faults);
  if (minAndMaxHandleAngle.x == minAndMaxHandleAngle.y)
    faults.push_back({"minAndMaxHandleAngle", "the locked and the lifted angle are the same: the handle cannot turn"});
  // The negated comparison also reports a NaN bound.
  if (!(lockAndUnLockNormalizedOfHandleRot.x <= lockAndUnLockNormalizedOfHandleRot.y))
    faults.push_back({"lockAndUnLockNormalizedOfHandleRot", "the lock bound (x) must not be above the unlock bound (y)"});
}

FS_REGISTER_COMPONENT(SniperBoltCarrier) {
  DescribeBoltCarrierFields(type);
  type.Field("minAndMaxHandleAngle", &SniperBoltCarrier::minAndMaxHandleAngle)
      .Field("lockAndUnLockNormalizedOfHandleRot", &SniperBoltCarrier::lockAndUnLockNormalizedOfHandleRot)
      .Field("maxUnLockableNormalizedOfHandle", &SniperBoltCarrier::maxUnLockableNormalizedOfHandle)
      .Field("rotDirectionTransform", &SniperBoltCarrier::rotDirectionTransform)
      .Field("rotDirection", &SniperBoltCarrier::rotDirection)
      .Field("boltUpSound", &SniperBoltCarrier::boltUpSound)
      .Field("boltDownSound", &SniperBoltCarrier::boltDownSound)
      .Field("playOnceSoundz", &SniperBoltCarrier::playOnceSoundz);
}

}  // namespace fs
