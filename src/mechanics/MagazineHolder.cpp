/*
 * Moves a magazine handle along a three-point path, by drag or by a per-frame routine, and sees to
 * the magazine's departure and return. OnEnable builds the path and the detector once; the
 * detector's moves go to OnDetectMove, and its end event chooses Drop or SlideBack by path
 * progress. Drop runs the handle to the end, detaches the magazine and remembers its local pose,
 * which ReloadMagazine later uses to put it back. These steps share _currentState and _routine,
 * the latter holding the motion in progress so that a new one can stop it.
 */
#include "mechanics/MagazineHolder.h"

#include "mechanics/MechanicsUtils.h"
#include "mechanics/MechanismTrace.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

namespace {
// As a plain distance this is about 0.0032.
constexpr float kArrived = 1e-5f;  // squared distance at which a sliding magazine is home / at the end
}

MagazineHolder::~MagazineHolder() {
  // No detector exists if the component was never enabled.
  if (*_detector) (*_detector)->Dispose();
}

void MagazineHolder::Init() {
  // A second OnEnable would otherwise add the same three points again and replace the detector.
  if (inilized) return;
  inilized = true;
  _transformPath->AddTransform(*magHandleOriginalPoint);
  _transformPath->AddTransform(*magHandleLeavePoint);
  _transformPath->AddTransform(*magHandleMaximumPoint);
  // The sign of the direction does not matter: the detector projects the finger's motion on it.
  *_detector = std::make_unique<MultiLinerInteractionDetector>(_touchableGO.Get(), _interactionProvider,
                                                               [this] { return -MoveDirection(); });
  auto& d = **_detector;
  d.SetTargetTransform(moveDirectionTarget ? moveDirectionTarget.Get() : &_touchableGO->transform());
  d.OnInteractionStart.Add(this, &MagazineHolder::OnDetectorStart);
  d.OnInteractionEnd.Add(this, &MagazineHolder::OnDetectorEnd);
  d.OnDetectMove.Add(this, &MagazineHolder::OnDetectMove);
  d.SetEnableInteraction(_enableInteraction);
}

void MagazineHolder::SetInteractionProvider(IInteractionProvider* provider) {
  _interactionProvider = provider;
  if (*_detector) (*_detector)->SetInteractionProvider(provider);
}

void MagazineHolder::SetEnableInteraction(bool enable) {
  // There is no early return for an unchanged value: Drop switches the detector off without
  // touching _enableInteraction, so a repeated true must still reach the detector to switch it on
  // again.
  _enableInteraction = enable;
  if (*_detector) (*_detector)->SetEnableInteraction(enable);
}

// Also null when the current source is of another kind, such as SimpleBulletProvider.
Magazine* MagazineHolder::magazine() const { return dynamic_cast<Magazine*>(bulletProvider()); }

float MagazineHolder::LeavePointNormalized() const {
  // Home to leave point as a share of the whole path: 2 units out of a total of 5 give 0.4.
  // CheckData reports coinciding neighbouring points, which could make the total zero.
  return Vector3::Distance(magHandleLeavePoint->position(), magHandleOriginalPoint->position()) / _transformPath->TotalLength();
}

bool MagazineHolder::ableToDropMagazine() const {
  Vector3 direction, corrected;
  float progress;
  Quaternion angle;
  _transformPath->Calculate(magazineHandle->position(), direction, progress, angle, corrected);
  // Strictly greater: let go exactly at the leave point, the magazine slides back.
  return progress > LeavePointNormalized();
}

Vector3 MagazineHolder::MoveDirection() const { return _transformPath->GetDirection(magazineHandle->position()); }

Quaternion MagazineHolder::GetMagHandleRotationForProgressPosition(Vector3 position) const {
  Vector3 direction, corrected;
  float progress;
  Quaternion angle;
  _transformPath->Calculate(position, direction, progress, angle, corrected);
  return angle;
}

void MagazineHolder::StopRoutine() {
  if (TransformRoutine* r = _routine.Get()) r->StopRoutineManually();
  _routine = nullptr;
}

TransformRoutine& MagazineHolder::NewRoutine() {
  // Stops the earlier motion first, so that two routines do not pull at the handle together.
  StopRoutine();
  TransformRoutine& r = TransformRoutine::Create(&sceneObject());
  _routine = &r;
  return r;
}

void MagazineHolder::StepButton(Transform* toward) {
  SceneObject* button = magButton.Get();
  if (!button || !toward) return;
  Transform& t = button->transform();
  t.SetLocalRotation(Quaternion::RotateTowards(t.localRotation(), toward->localRotation(), Time::deltaTime() * 1000.0f));
}

// INTERACTION is part of the test below because SlideBack keeps that state until it arrives home.
void MagazineHolder::OnDetectorStart(IInteractable*) {
  // A new touch takes the magazine from a slide back still under way.
  if (_currentState == State::NONE || _currentState == State::INTERACTION) StopRoutine();
  _currentState = State::INTERACTION;
  OnInteractionStart.Invoke(this);
  Utils::PlaySound(magOutSound.Get());
  StepButton(magEndRotation.Get());
}

void MagazineHolder::OnDetectMove(Vector3 move) {
  Transform& handle = *magazineHandle;
  Vector3 direction, corrected;
  float progress;
  Quaternion angle;
  _transformPath->Calculate(handle.position() + move, direction, progress, angle, corrected);
  // Close to an end the handle takes the exact pose of that end point, so a drag beyond it stops
  // there; progress 0.9995 already counts as the maximum.
  if (progress >= 0.999f)
    handle.SetPositionAndRotation(magHandleMaximumPoint->position(), magHandleMaximumPoint->rotation());
  else if (progress <= 0)
    handle.SetPositionAndRotation(magHandleOriginalPoint->position(), magHandleOriginalPoint->rotation());
  else
    handle.SetPositionAndRotation(corrected, angle);
}

void MagazineHolder::OnDetectorEnd(IInteractable*) {
  if (ableToDropMagazine())
    Drop();
  else
    SlideBack();
  OnInteractionEnd.Invoke(this);
  StepButton(magStartRotataion.Get());
}

void MagazineHolder::SlideBack() {
  Transform& handle = *magazineHandle;
  Ref<Transform> home = magHandleOriginalPoint;
  NewRoutine().CallRoutineForEveryFrame(
      [&handle, home] { return (handle.position() - home->position()).sqrMagnitude() < kArrived; },
      [this, &handle, home] {
        Vector3 d = MoveDirection();
        Vector3 now = handle.position();
        // One step against the path direction. With home at x = 0 and direction +x, a step of 0.02
        // from 0.01 gives -0.01; that lies 180 degrees from the direction, so home replaces it.
        Vector3 next = now - d * Time::deltaTime();
        // Past home, or no way left to go along the path: home.
        if (Vector3::Angle(d, next - home->position()) > 90.0f || next == now) next = home->position();
        handle.SetPositionAndRotation(next, GetMagHandleRotationForProgressPosition(next));
      },
      [this] {
        // Cleared before the event, so that a motion started by a listener is not lost from
        // _routine.
        _routine = nullptr;
        _currentState = State::NONE;
        MechanismTrace::Record(*this, "magazine", "back");
        OnReturnReturned.Invoke();
      });
}

void MagazineHolder::Drop() {
  _currentState = State::AUTO_MOVING;
  // Keeps the player from taking hold of the magazine while it moves by itself.
  if (*_detector) (*_detector)->SetEnableInteraction(false);
  Transform& handle = *magazineHandle;
  Ref<Transform> end = magHandleMaximumPoint;
  NewRoutine().CallRoutineForEveryFrame(
      [&handle, end] { return (handle.position() - end->position()).sqrMagnitude() < kArrived; },
      [this, &handle, end] {
        Vector3 d = MoveDirection();
        Vector3 now = handle.position();
        Vector3 next = now + d * Time::deltaTime() * magLeaveSpeed;
        // Short of the end, the offset from it points back along the path, near 0 degrees from -d;
        // past it, near 180. With the end at x = 1 and direction +x, a step to 1.01 gives 180, so
        // the end replaces it.
        if (Vector3::Angle(-d, next - end->position()) > 95.0f || next == now) next = end->position();
        handle.SetPositionAndRotation(next, GetMagHandleRotationForProgressPosition(next));
      },
      [this] {
        _routine = nullptr;
        auto left = [this] {
          _currentState = State::LEAVED;
          Utils::PlaySound(magDropSound.Get());
          MechanismTrace::Record(*this, "magazine", "leave");
          OnMagazineLeaved.Invoke();
        };
        Magazine* mag = magazine();
        // With no magazine or no destroy point nothing is detached, and the departure is reported
        // at once.
        if (!mag || !magDestroyPoint) {
          left();
          return;
        }
        Transform& t = mag->transform();
        _droppedMagazine = &mag->sceneObject();
        // Read before SetParent, which changes what the local pose is relative to.
        _magazineLocalPosition = t.localPosition();
        _magazineLocalRotation = t.localRotation();
        t.SetParent(nullptr, true);
        TransformRoutine& r = TransformRoutine::Create(&sceneObject());
        _routine = &r;
        r.MoveTransform(t, magDestroyPoint->position(), [this, left] { _routine = nullptr; left(); }, {}, 1.0f, 0.0001f);
      });
}

void MagazineHolder::ReloadMagazine(std::function<void()> onFinished) {
  // The count goes up at once, before the magazine has travelled back.
  if (BulletProvider* provider = bulletProvider()) provider->Reload(-1);
  auto arrive = [this, onFinished = std::move(onFinished)] {
    _routine = nullptr;
    _currentState = State::NONE;
    if (SceneObject* mag = _droppedMagazine.Get()) {
      mag->transform().SetParent(magazineHandle.Get(), true);
      // Sets the exact old pose, removing whatever the flight left over in position and rotation.
      mag->transform().SetLocalPositionAndRotation(_magazineLocalPosition, _magazineLocalRotation);
    }
    _droppedMagazine = nullptr;
    MechanismTrace::Record(*this, "magazine", "return");
    // Called last, when the state is NONE again and the magazine is back on its handle.
    if (onFinished) onFinished();
  };
  SceneObject* mag = _droppedMagazine.Get();
  // Nothing was detached, so there is no flight and no insert sound.
  if (!mag) {
    arrive();
    return;
  }
  // Back to where it sat on its handle: the handle's point of its old local position.
  Vector3 target = magazineHandle->TransformPoint(_magazineLocalPosition);
  TransformRoutine& r = NewRoutine();
  r.MoveTransform(mag->transform(), target, arrive, {}, 3.0f, 0.0001f);
  // Runs on a routine of its own, outside _routine, so StopRoutine does not cancel the sound.
  TransformRoutine::Create(&sceneObject()).Delay(whenToPlaySound, [this] { Utils::PlaySound(magInSound.Get()); });
}

void MagazineHolder::CheckData(std::vector<DataFault>& faults) const {
  if (!_touchableGO) faults.push_back({"_touchableGO", "the object a drag starts on is not set"});
  if (!magazineHandle) faults.push_back({"magazineHandle", "the magazine's moving handle is not set"});
  const Ref<Transform>* points[] = {&magHandleOriginalPoint, &magHandleLeavePoint, &magHandleMaximumPoint};
  const char* names[] = {"magHandleOriginalPoint", "magHandleLeavePoint", "magHandleMaximumPoint"};
  bool all = true;
  for (int i = 0; i < 3; ++i)
    if (!*points[i]) {
      faults.push_back({names[i], "a point of the withdrawal path is not set"});
      all = false;
    }
  // The comparisons dereference all three points, so they wait until none is missing.
  if (all) {
    // Positions of a template are its local ones: distinct points stay distinct in every instance.
    auto at = [](const Ref<Transform>& t) { return t->position(); };
    if (at(magHandleLeavePoint) == at(magHandleOriginalPoint))
      faults.push_back({"magHandleLeavePoint", "the leave point is the home point: the path has no length"});
    else if (at(magHandleMaximumPoint) == at(magHandleLeavePoint))
      faults.push_back({"magHandleMaximumPoint", "the end of the path is the leave point: its last segment has no length"});
  }
  // The negated form also reports NaN.
  if (!(magLeaveSpeed > 0)) faults.push_back({"magLeaveSpeed", "the speed of the withdrawal must be above 0"});
}

FS_REGISTER_COMPONENT(MagazineHolder) {
  type.Field("_bulletProvider", &MagazineHolder::_bulletProvider)
      .Field("_touchableGO", &MagazineHolder::_touchableGO)
      .Field("moveDirectionTarget", &MagazineHolder::moveDirectionTarget)
      .Field("magazineHandle", &MagazineHolder::magazineHandle)
      .Field("magHandleOriginalPoint", &MagazineHolder::magHandleOriginalPoint)
      .Field("magHandleLeavePoint", &MagazineHolder::magHandleLeavePoint)
      .Field("magHandleMaximumPoint", &MagazineHolder::magHandleMaximumPoint)
      .Field("magDestroyPoint", &MagazineHolder::magDestroyPoint)
      .Field("magLeaveSpeed", &MagazineHolder::magLeaveSpeed)
      .Field("magOutSound", &MagazineHolder::magOutSound)
      .Field("magInSound", &MagazineHolder::magInSound)
      .Field("magDropSound", &MagazineHolder::magDropSound)
      .Field("magButton", &MagazineHolder::magButton)
      .Field("magStartRotataion", &MagazineHolder::magStartRotataion)
      .Field("magEndRotation", &MagazineHolder::magEndRotation)
      .Field("whenToPlaySound", &MagazineHolder::whenToPlaySound);
}

}  // namespace fs
