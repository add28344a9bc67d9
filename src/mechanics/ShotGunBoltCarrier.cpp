/*
 * Works the base carrier by taps instead of a drag, unless _automatic hands the calls on to
 * BoltCarrier. isHandleInMax decides what a tap does: while it is clear the handle runs to
 * maxPosition, and while it is set the handle returns.
 */
#include "mechanics/ShotGunBoltCarrier.h"

#include "core/LateCall.h"
#include "mechanics/BoltCarrierFields.h"
#include "mechanics/MechanicsUtils.h"
#include "platform/core/Time.h"

namespace fs {

bool ShotGunBoltCarrier::loaded() const {
  if (_automatic) return BoltCarrier::loaded();
  // A handle held at the rear does not count as loaded, whatever the base reports.
  return BoltCarrier::loaded() && !isHandleInMax;
}

void ShotGunBoltCarrier::OnDetectLinearMove(Vector3 delta) {
  if (_automatic) BoltCarrier::OnDetectLinearMove(delta);
}

void ShotGunBoltCarrier::OnDetectorInteractionStart(IInteractable* interactable) {
  if (_automatic) {
    BoltCarrier::OnDetectorInteractionStart(interactable);
    return;
  }
  if (isHandleInMax) {
    isHandleInMax = false;
    SetCurrentState(State::MOVING);
    Utils::PlaySound(boltPullSound.Get(), Time::timeScale());
    ReturnTheHandle({});
  } else {
    // The rearward stroke starts only from NONE. A tap during a stroke returns before consumeInput
    // and the start event.
    if (currentState() != State::NONE) return;
    SetCurrentState(State::MOVING);
    AutoMoveHandleTo(maxPosition(), 2.0f, [this] {
      Utils::PlaySound(boltReleaseSound.Get(), Time::timeScale());
      // At the rear once any ejection has finished.
      LateCall::Create(&sceneObject()).Call([this] { return currentState() == State::MOVING; }, [this] {
        // The flag is set only after the wait, so the next tap cannot start the forward stroke
        // earlier.
        SetCurrentState(State::NONE);
        isHandleInMax = true;
      });
    });
  }
  consumeInput = true;
  OnInteractionStart.Invoke(this);
}

void ShotGunBoltCarrier::OnDetectorInteractionEnd(IInteractable* interactable) {
  if (_automatic) {
    BoltCarrier::OnDetectorInteractionEnd(interactable);
    return;
  }
  consumeInput = false;
}

FS_REGISTER_COMPONENT(ShotGunBoltCarrier) {
  DescribeBoltCarrierFields(type);
  type.Field("_automatic", &ShotGunBoltCarrier::_automatic);
}

}  // namespace fs
