/*
 * Lets a separate charging handle drive the bolt. The detector turns drags of the handle into
 * moves: the handle slides alone until it is the engagement distance behind the bolt, and from
 * there the rest of the drag goes to the bolt through OnDetectLinearMove. In return the carrier's
 * OnBoltHandleMoved puts the handle back at that distance when the bolt has moved. Init builds the
 * detector and makes its carrier the one that instance() returns.
 */
#include "mechanics/AmericanRiffleBoltCarrier.h"

#include "mechanics/BoltCarrierFields.h"

namespace fs {

namespace {
Ref<AmericanRiffleBoltCarrier>& Last() {
  static Ref<AmericanRiffleBoltCarrier> last;
  return last;
}
}  // namespace

AmericanRiffleBoltCarrier* AmericanRiffleBoltCarrier::instance() { return Last().Get(); }

void AmericanRiffleBoltCarrier::Init() {
  // A second call would otherwise replace the detector and make this carrier the latest again.
  if (inilized()) return;
  BoltCarrier::Init();
  auto d = std::make_unique<LinearDetectorViaHandle>(_interactionProvider, boltHandleOfHandle.Get(), &_boltHandle->transform(), moveDirection,
                                                     this, boltHandleOfHandleMinPoint.Get());
  // The new detector takes over the carrier's current setting.
  d->SetEnableInteraction(_enableInteraction);
  SetLinearInteractionDetector(std::move(d));
  Last() = this;
}

void AmericanRiffleBoltCarrier::CheckData(std::vector<DataFault>& faults) const {
  BoltCarrier::CheckData(faults);
  if (!boltHandleOfHandle) faults.push_back({"boltHandleOfHandle", "the charging handle is not set"});
  if (!boltHandleOfHandleMinPoint) faults.push_back({"boltHandleOfHandleMinPoint", "the charging handle's rest point is not set"});
  // Written as a negated test so that NaN is reported too.
  if (!(_maxDFHOHTHIPDirection > 0)) faults.push_back({"_maxDFHOHTHIPDirection", "the engagement distance must be above 0"});
}

// ---- LinearDetectorViaHandle ----

AmericanRiffleBoltCarrier::LinearDetectorViaHandle::LinearDetectorViaHandle(IInteractionProvider* provider, Transform* handleOfBoltHandle_,
                                                                            Transform* boltHandle_, TransformDirection pullRelDirection_,
                                                                            AmericanRiffleBoltCarrier* carrier, Transform* minPoint_)
    : handleOfBoltHandle(handleOfBoltHandle_),
      boltHandle(boltHandle_),
      minPoint(minPoint_),
      pullRelDirection(pullRelDirection_),
      _inner(pullRelDirection_, handleOfBoltHandle_ ? &handleOfBoltHandle_->sceneObject() : nullptr, provider),
      _boltCarrier(carrier) {
  // Start and end pass straight through, but moves go to OnInnerMove, which decides how much of
  // them reaches the bolt.
  _inner.OnInteractionStart.Add([this](IInteractable* i) { OnInteractionStart.Invoke(i); });
  _inner.OnInteractionEnd.Add([this](IInteractable* i) { OnInteractionEnd.Invoke(i); });
  _inner.OnDetectLinearMove.Add(this, &LinearDetectorViaHandle::OnInnerMove);
  if (carrier) carrier->OnBoltHandleMoved.Add(this, &LinearDetectorViaHandle::OnBoltHandleMoved);
}

AmericanRiffleBoltCarrier::LinearDetectorViaHandle::~LinearDetectorViaHandle() {
  // The carrier would otherwise call a destroyed detector. It is reached through the Ref, as it
  // may be gone first.
  if (AmericanRiffleBoltCarrier* c = _boltCarrier.Get()) c->OnBoltHandleMoved.Remove(this, &LinearDetectorViaHandle::OnBoltHandleMoved);
  _inner.Dispose();
}

Vector3 AmericanRiffleBoltCarrier::LinearDetectorViaHandle::pullDirection() const {
  // Unit length matters: the dot products below then give distances, and p * m is exactly m long.
  return Utils::GetWorldDirection(pullRelDirection, *handleOfBoltHandle).normalized();
}

// The carrier's own engagement distance (each carbine keeps its own, however many are in the scene).
float AmericanRiffleBoltCarrier::LinearDetectorViaHandle::engagement() const {
  AmericanRiffleBoltCarrier* c = _boltCarrier.Get();
  return c ? c->_maxDFHOHTHIPDirection : 0.0f;
}

// The signed gap from bolt to handle along the pull, with any sideways difference dropped. A
// handle at 5 and a bolt at 3 on that axis give 2 * p.
Vector3 AmericanRiffleBoltCarrier::LinearDetectorViaHandle::Offset() const {
  Vector3 p = pullDirection();
  return p * Vector3::Dot(handleOfBoltHandle->position() - boltHandle->position(), p);
}

void AmericanRiffleBoltCarrier::LinearDetectorViaHandle::OnInnerMove(Vector3 d) {
  Vector3 p = pullDirection();
  float m = engagement();
  Vector3 offset = Offset();
  Vector3 r = offset + d;
  Transform& handle = *handleOfBoltHandle;
  // The squared length has lost its sign, so the dot product makes sure that the handle is behind
  // the bolt and not ahead of it.
  if (Vector3::Dot(p, r) > 0 && r.sqrMagnitude() > m * m) {
    // Caught the bolt: the charging handle sits exactly M behind it and the rest of the motion drives the bolt.
    Vector3 t = p * m - offset;
    handle.SetPosition(handle.position() + t);
    // Set before the event, so that a bolt move raised during the call already finds it.
    pulledToMove = true;
    OnDetectLinearMove.Invoke(d - t);
    return;
  }
  // Not engaged: the handle follows the drag, but a step that would reach or pass the rest point
  // ends exactly on it.
  if (Vector3::Dot(handle.position() + d - minPoint->position(), p) > 0)
    handle.SetPosition(handle.position() + d);
  else
    handle.SetPosition(minPoint->position());
  // A forward drag is also passed on whole, while a rearward one that has not caught the bolt
  // moves the handle alone.
  if (Vector3::Dot(d, p) < 0) OnDetectLinearMove.Invoke(d);
}

void AmericanRiffleBoltCarrier::LinearDetectorViaHandle::OnBoltHandleMoved(float) {
  Vector3 p = pullDirection();
  float m = engagement();
  Vector3 r = Offset();
  Transform& handle = *handleOfBoltHandle;
  // After a pull the gap is restored to m whichever way it is off: if the bolt moved 3 and left a
  // gap of 0, the handle moves 3 to catch up. The flag serves one move only, so a later bolt move
  // does not drag a resting handle back.
  if (pulledToMove) {
    handle.SetPosition(handle.position() + p * m - r);
    pulledToMove = false;
  } else if (Vector3::Dot(p, r) > 0 && r.sqrMagnitude() > m * m) {
    handle.SetPosition(handle.position() + p * m - r);  // the returning bolt takes the charging handle along
  }
}

FS_REGISTER_COMPONENT(AmericanRiffleBoltCarrier) {
  DescribeBoltCarrierFields(type);
  type.Field("boltHandleOfHandle", &AmericanRiffleBoltCarrier::boltHandleOfHandle)
      .Field("boltHandleOfHandleMinPoint", &AmericanRiffleBoltCarrier::boltHandleOfHandleMinPoint)
      .Field("_maxDFHOHTHIPDirection", &AmericanRiffleBoltCarrier::_maxDFHOHTHIPDirection);
}

}  // namespace fs
