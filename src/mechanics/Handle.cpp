/*
 * Turns drags on a model part into interaction events and, for two of the kinds, into motion. A
 * plain Handle listens to the provider itself, adding the end listener once a start is accepted.
 * MoveHandle and RotateHandle build a detector in Init, run from OnEnable, and from then on the
 * provider and the enabled flag are passed on to it. The detector's events come back through
 * OnDetectorStart and OnDetectorEnd, while OnMove shifts the part and OnTap starts a turn.
 */
#include "mechanics/Handle.h"

#include "mechanics/MechanicsUtils.h"
#include "mechanics/MechanismTrace.h"
#include "platform/core/Errors.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

// ---- Handle ----

Handle::~Handle() {
  if (auto* d = detector()) d->Dispose();
  SubscribeStart(false);
}

bool Handle::isInInteraction() const {
  if (auto* d = detector()) return d->isInInteraction();
  return _touched;
}

void Handle::SubscribeStart(bool on) {
  if (detector() || !_interactionProvider || _providerAlive.expired()) return;
  if (on)
    _interactionProvider->OnDragStart.Add(this, &Handle::OnDragStart);
  else
    _interactionProvider->OnDragStart.Remove(this, &Handle::OnDragStart);
}

void Handle::SetInteractionProvider(IInteractionProvider* provider) {
  if (auto* d = detector()) {
    // The field is kept in step because interactionProvider() reads it and not the detector.
    _interactionProvider = provider;
    d->SetInteractionProvider(provider);
    return;
  }
  if (_enableInteraction) SubscribeStart(false);
  _interactionProvider = provider;
  _providerAlive = provider ? provider->providerLifetime.watch() : std::weak_ptr<const int>{};
  if (_enableInteraction) SubscribeStart(true);
}

void Handle::SetEnableInteraction(bool enable) {
  if (enable == _enableInteraction) return;
  _enableInteraction = enable;
  if (auto* d = detector())
    d->SetEnableInteraction(enable);
  else
    SubscribeStart(enable);
}

void Handle::OnDragStart(SceneObject* touched) {
  // A second start during a touch is ignored, so the end listener is added once per touch.
  if (_touched || !touched || touched != touchableGO.Get()) return;
  _touched = true;
  OnInteractionStart.Invoke(this);
  if (!_providerAlive.expired()) _interactionProvider->OnDragEnd.Add(this, &Handle::OnDragEnd);
}

void Handle::OnDragEnd(Vector2) {
  _touched = false;
  if (!_providerAlive.expired()) _interactionProvider->OnDragEnd.Remove(this, &Handle::OnDragEnd);
  OnInteractionEnd.Invoke(this);
}

void Handle::CheckData(std::vector<DataFault>& faults) const {
  if (!handleGo) faults.push_back({"handleGo", "the moving part is not set"});
  if (!touchableGO) faults.push_back({"touchableGO", "the object a drag starts on is not set"});
}

// ---- MoveHandle ----

void MoveHandle::Init() {
  // OnEnable can run again; the first detector is kept.
  if (*_linearInteractionDetector) return;
  auto d = std::make_unique<LinerInteractionDetector>(moveDirection, touchableGO.Get(), _interactionProvider);
  // OnDetectorStart is inherited, so its address is a pointer to a Handle member; the cast gives
  // the object the matching type.
  d->OnInteractionStart.Add(static_cast<Handle*>(this), &MoveHandle::OnDetectorStart);
  d->OnInteractionEnd.Add(static_cast<Handle*>(this), &MoveHandle::OnDetectorEnd);
  d->OnDetectLinearMove.Add(this, &MoveHandle::OnMove);
  // Applies a flag that may have been set before the detector existed.
  d->SetEnableInteraction(_enableInteraction);
  *_linearInteractionDetector = std::move(d);
}

void MoveHandle::OnMove(Vector3 delta) {
  Transform& h = *handleGo;
  // Travel past an end stops at that end point. A position judged more than 1 degree off the line
  // gives no value, and the part stays where it is.
  if (auto p = Utils::VecClamp(h.position() + delta, _minPoint->position(), _maxPoint->position(), 1.0f)) h.SetPosition(*p);
}

void MoveHandle::CheckData(std::vector<DataFault>& faults) const {
  Handle::CheckData(faults);
  // With both points unset, only _minPoint is named.
  if (!_minPoint || !_maxPoint)
    faults.push_back({_minPoint ? "_maxPoint" : "_minPoint", "a sliding handle needs both end points"});
  else if (_minPoint->position() == _maxPoint->position())
    faults.push_back({"_maxPoint", "the end points are the same: the handle has no travel"});
}

// ---- RotateHandle ----

void RotateHandle::Init() {
  // A detector handed to InstallDetector earlier is kept.
  if (*_angularInteractionDetector) return;
  InstallDetector(std::make_unique<AngularInteractionDetector>(handleGo.Get(), _direction, touchableGO.Get(), _interactionProvider,
                                                               &AngularInteractionDetector::DEFAULT_MOUSE_POINTER_PROVIDER));
}

void RotateHandle::InstallDetector(std::unique_ptr<AngularInteractionDetector> detector) {
  if (!detector || *_angularInteractionDetector) throw InvalidOperationException();
  detector->OnInteractionStart.Add(this, &RotateHandle::OnTap);
  detector->OnInteractionStart.Add(static_cast<Handle*>(this), &RotateHandle::OnDetectorStart);
  detector->OnInteractionEnd.Add(static_cast<Handle*>(this), &RotateHandle::OnDetectorEnd);
  detector->SetEnableInteraction(_enableInteraction);
  *_angularInteractionDetector = std::move(detector);
}

void RotateHandle::OnTap(IInteractable*) {
  if (transformRoutine) return;  // a tap during the turn changes nothing
  TransformRoutine& r = TransformRoutine::Create(&sceneObject());
  // Stored before the turn starts, since the callback clears it and OnTap uses it as the busy
  // mark.
  transformRoutine = &r;
  // isRotated changes only on arrival: from false, the target is entry 1, and the flag becomes
  // true when the turn completes.
  bool toTurned = !isRotated;
  r.RotateTransform(*handleGo, Quaternion::Euler(_minRot_maxRot[toTurned ? 1 : 0]), [this, toTurned] {
    transformRoutine = nullptr;
    isRotated = toTurned;
    MechanismTrace::Record(*this, "handle", toTurned ? "turned" : "rest");
  }, {}, 200.0f, Space::Self);
}

FS_REGISTER_COMPONENT(Handle) { type.Field("handleGo", &Handle::handleGo).Field("touchableGO", &Handle::touchableGO); }

FS_REGISTER_COMPONENT(MoveHandle) {
  type.Field("handleGo", &MoveHandle::handleGo)
      .Field("touchableGO", &MoveHandle::touchableGO)
      .Field("_minPoint", &MoveHandle::_minPoint)
      .Field("_maxPoint", &MoveHandle::_maxPoint)
      .Field("moveDirection", &MoveHandle::moveDirection);
}

FS_REGISTER_COMPONENT(RotateHandle) {
  type.Field("handleGo", &RotateHandle::handleGo)
      .Field("touchableGO", &RotateHandle::touchableGO)
      .Field("_minRot_maxRot", &RotateHandle::_minRot_maxRot)
      .Field("_direction", &RotateHandle::_direction)
      .Field("isRotated", &RotateHandle::isRotated);
}

}  // namespace fs
