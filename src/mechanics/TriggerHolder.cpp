/*
 * Turns a drag on a trigger into a clamped blade movement and into activation events. Init builds
 * one detector, angular or linear as _rotate says, and its moves go through SetAngle or
 * SetBladePosition, which place the blade and then call Evaluate. Evaluate compares the normalized
 * travel with the firing point and raises the events when it is crossed. When the drag ends, a
 * TransformRoutine brings the blade back to rest, and the same setters are used so that the
 * release is noticed too.
 */
#include "mechanics/TriggerHolder.h"

#include <algorithm>
#include <cmath>

#include "mechanics/MechanicsUtils.h"
#include "mechanics/MechanismTrace.h"
#include "platform/core/Mathf.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

TriggerHolder::~TriggerHolder() {
  // At most one of the two exists, and neither does before Init.
  if (*angularInteractionDetector) (*angularInteractionDetector)->Dispose();
  if (*_linerInteractionDetector) (*_linerInteractionDetector)->Dispose();
}

void TriggerHolder::Init() {
  // A second call would replace a detector that is already in use.
  if (inilized) return;
  inilized = true;
  if (_rotate) {
    auto d = std::make_unique<AngularInteractionDetector>(triggerTransform.Get(), direction, touchableGO.Get(), _interactionProvider,
                                                          &AngularInteractionDetector::DEFAULT_MOUSE_POINTER_PROVIDER);
    d->OnInteractionStart.Add(this, &TriggerHolder::OnDetectorStart);
    d->OnInteractionEnd.Add(this, &TriggerHolder::OnDetectorEnd);
    d->OnDetectRotate.Add(this, &TriggerHolder::OnRotate);
    // Calls to SetEnableInteraction before Init only store the flag, so it is passed on here.
    d->SetEnableInteraction(_enableInteraction);
    *angularInteractionDetector = std::move(d);
  } else {
    auto d = std::make_unique<LinerInteractionDetector>(direction, touchableGO.Get(), _interactionProvider);
    d->OnInteractionStart.Add(this, &TriggerHolder::OnDetectorStart);
    d->OnDetectLinearMove.Add(this, &TriggerHolder::OnLinearMove);
    d->OnInteractionEnd.Add(this, &TriggerHolder::OnDetectorEnd);
    d->SetEnableInteraction(_enableInteraction);
    *_linerInteractionDetector = std::move(d);
  }
}

// Returns whichever detector Init built, or nullptr before that; callers must test it.
IInteractionDetector* TriggerHolder::detector() const {
  if (*angularInteractionDetector) return angularInteractionDetector->get();
  return _linerInteractionDetector->get();
}

void TriggerHolder::SetInteractionProvider(IInteractionProvider* provider) {
  // Stored even without a detector, since Init builds the detector with this provider.
  _interactionProvider = provider;
  if (auto* d = detector()) d->SetInteractionProvider(provider);
}

bool TriggerHolder::isInInteraction() const {
  auto* d = detector();
  return d && d->isInInteraction();
}

void TriggerHolder::SetEnableInteraction(bool enable) {
  if (enable == _enableInteraction) return;
  _enableInteraction = enable;
  if (auto* d = detector()) d->SetEnableInteraction(enable);
}

float TriggerHolder::currentAngle() const {
  // With a range of 0 to 20, a rest angle read back as 359.99 becomes -0.01 and does not look like
  // a full pull.
  return Utils::UnwrapAngle(triggerTransform->localEulerAngles().x, minAndMaxLocalAngle.x, minAndMaxLocalAngle.y);
}

float TriggerHolder::NormalizedTrigger() const {
  // Absolute values let the pull run towards negative angles: with rest 0 and pulled -20, an angle
  // of -5 gives 0.25.
  if (_rotate)
    return std::fabs(currentAngle() - minAndMaxLocalAngle.x) / std::fabs(minAndMaxLocalAngle.y - minAndMaxLocalAngle.x);
  // The distance from the rest point as a share of the whole travel. This is a fraction of the
  // pull only because SetBladePosition keeps the blade on the segment.
  return Vector3::Distance(triggerTransform->position(), _minPoint->position()) /
         Vector3::Distance(_maxPoint->position(), _minPoint->position());
}

// Points from rest to pulled and has the length of the travel; it is not normalized.
Vector3 TriggerHolder::MoveDirection() const { return _maxPoint->position() - _minPoint->position(); }

Vector3 TriggerHolder::triggerRotDirection() const {
  return *angularInteractionDetector ? (*angularInteractionDetector)->detectDirection() : Vector3{};
}

IMousePointerProvider* TriggerHolder::mousePointerProvider() const {
  return *angularInteractionDetector ? (*angularInteractionDetector)->mousePointerProvider : nullptr;
}

void TriggerHolder::SetMousePointerProvider(IMousePointerProvider* provider) {
  // Has an effect only once Init has built an angular detector; the pointer is not stored for
  // later.
  if (*angularInteractionDetector) (*angularInteractionDetector)->mousePointerProvider = provider;
}

void TriggerHolder::Evaluate() {
  float n = NormalizedTrigger();
  // Both comparisons are strict, so a value exactly at the firing point keeps the present state.
  // With the point at 0.5, 0.51 activates, 0.5 holds and 0.49 deactivates. The flag is set before
  // the event, so a listener that moves the trigger further does not activate it twice.
  if (!_triggerActivated && n > minShootActivateNormalized) {
    _triggerActivated = true;
    MechanismTrace::Record(*this, "trigger", "activated", n);
    OnTriggerActivated.Invoke();
  } else if (_triggerActivated && n < minShootActivateNormalized) {
    _triggerActivated = false;
    MechanismTrace::Record(*this, "trigger", "deactivated", n);
    OnTriggerDeActivated.Invoke();
  }
}

// The angle must already be unwrapped into the trigger's range, because a raw 359.99 would be
// clamped to the upper bound. The other two axes are kept.
void TriggerHolder::SetAngle(float angle) {
  float lo = std::min(minAndMaxLocalAngle.x, minAndMaxLocalAngle.y), hi = std::max(minAndMaxLocalAngle.x, minAndMaxLocalAngle.y);
  Vector3 e = triggerTransform->localEulerAngles();
  triggerTransform->SetLocalEulerAngles({std::clamp(angle, lo, hi), e.y, e.z});
  Evaluate();
}

// Adds to the unwrapped angle: from a reading of 359.99 with a range of 0 to 20, a delta of 5
// gives 4.99.
void TriggerHolder::OnRotate(float delta) { SetAngle(currentAngle() + delta); }

void TriggerHolder::SetBladePosition(Vector3 world) {
  // A point past an end is put on that end. A point off the line gives no value, so the blade
  // stays and nothing is evaluated.
  if (auto p = Utils::VecClamp(world, _maxPoint->position(), _minPoint->position(), 10.0f)) {
    triggerTransform->SetPosition(*p);
    Evaluate();
  }
}

void TriggerHolder::OnLinearMove(Vector3 delta) { SetBladePosition(triggerTransform->position() + delta); }

void TriggerHolder::OnDetectorStart(IInteractable*) {
  // A new grab stops a return still under way, which would otherwise pull the blade against the
  // finger.
  if (TransformRoutine* r = transformRoutine.Get()) r->StopRoutineManually();
  transformRoutine = nullptr;
  OnInteractionStart.Invoke(this);
}

void TriggerHolder::OnDetectorEnd(IInteractable*) {
  TransformRoutine& r = TransformRoutine::Create(&sceneObject());
  // Kept so that OnDetectorStart can stop the return.
  transformRoutine = &r;
  Transform& blade = *triggerTransform;
  auto returned = [this] {
    transformRoutine = nullptr;
    // Evaluates the final angle first, so a deactivation still due is raised before
    // OnTriggerReturned. The sliding trigger does the same in its own completion callback.
    if (_rotate) SetAngle(currentAngle());
    MechanismTrace::Record(*this, "trigger", "returned", NormalizedTrigger());
    OnTriggerReturned.Invoke();
  };
  if (_rotate) {
    Vector3 e = blade.localEulerAngles();
    // Setting the current angle again moves nothing inside the range; it is there for the Evaluate
    // that SetAngle ends with.
    r.RotateTransform(blade, Quaternion::Euler(minAndMaxLocalAngle.x, e.y, e.z), returned, [this] { SetAngle(currentAngle()); }, 200.0f,
                      Space::Self);
  } else {
    // MoveTransformLocal works in the parent's space, so the world rest point is converted;
    // without a parent the local and world positions are the same.
    Vector3 rest = blade.parent() ? blade.parent()->InverseTransformPoint(_minPoint->position()) : _minPoint->position();
    r.MoveTransformLocal(blade, rest, [this, returned] {
      SetBladePosition(triggerTransform->position());
      returned();
    }, [this] { SetBladePosition(triggerTransform->position()); }, 0.05f, 0.00001f);
  }
  // Raised once the return is set up, not when the blade is back; OnTriggerReturned tells that.
  OnInteractionEnd.Invoke(this);
}

void TriggerHolder::CheckData(std::vector<DataFault>& faults) const {
  if (!triggerTransform) faults.push_back({"triggerTransform", "the trigger blade is not set"});
  if (!touchableGO) faults.push_back({"touchableGO", "the object a drag starts on is not set"});
  // Both ends are excluded because Evaluate compares strictly: at 0 a resting blade could not fall
  // below the point to deactivate, and at 1 a full pull could not exceed it. The negation catches
  // NaN too.
  if (!(minShootActivateNormalized > 0 && minShootActivateNormalized < 1))
    faults.push_back({"minShootActivateNormalized", "the firing point must lie inside the travel (0...1)"});
  if (_rotate) {
    if (minAndMaxLocalAngle.x == minAndMaxLocalAngle.y)
      faults.push_back({"minAndMaxLocalAngle", "the rest and the pulled angle are the same: the trigger has no travel"});
  } else if (!_minPoint || !_maxPoint) {
    // One fault is reported even if both points are unset, and it then names _minPoint.
    faults.push_back({_minPoint ? "_maxPoint" : "_minPoint", "a sliding trigger needs its rest and pulled points"});
  } else if (_minPoint->position() == _maxPoint->position()) {
    // Coinciding points would make NormalizedTrigger divide by zero.
    faults.push_back({"_maxPoint", "the pulled point is the rest point: the trigger has no travel"});
  }
}

FS_REGISTER_COMPONENT(TriggerHolder) {
  type.Field("triggerTransform", &TriggerHolder::triggerTransform)
      .Field("touchableGO", &TriggerHolder::touchableGO)
      .Field("minAndMaxLocalAngle", &TriggerHolder::minAndMaxLocalAngle)
      .Field("minShootActivateNormalized", &TriggerHolder::minShootActivateNormalized)
      .Field("direction", &TriggerHolder::direction)
      .Field("_rotate", &TriggerHolder::_rotate)
      .Field("_minPoint", &TriggerHolder::_minPoint)
      .Field("_maxPoint", &TriggerHolder::_maxPoint);
}

}  // namespace fs
