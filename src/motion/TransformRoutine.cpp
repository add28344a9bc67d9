/*
 * Runs small coroutines that change a transform or a value frame by frame and then report to the
 * caller. Each starter packs its arguments into a routine and hands it to Run; the position and
 * rotation starters share ApproachRoutine and differ in how they read, write, compare and step. A
 * RunningMark in each routine keeps the count of running routines and notices a stop or removal.
 * Normal completion goes through FinishAndDestroy, while a routine whose transform is gone goes
 * through EndOrphaned.
 */
#include "motion/TransformRoutine.h"

#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace fs {

// Every routine body below ends right after FinishAndDestroy / EndOrphaned and never touches the
// host after a callback: either may have removed it.

namespace {
constexpr float kEulerSnapDegrees = 3.0f;
constexpr float kQuaternionSnapDegrees = 0.1f;
}  // namespace

// Remembers the stop count at the start, so that a later stop shows up as a difference in live().
TransformRoutine::RunningMark::RunningMark(TransformRoutine* h) : host(h), stops(h->_stops) { ++h->_running; }

bool TransformRoutine::RunningMark::live() const {
  TransformRoutine* h = host.Get();
  return h && h->_stops == stops;
}

TransformRoutine::RunningMark::~RunningMark() {
  if (TransformRoutine* h = host.Get()) --h->_running;
}

TransformRoutine& TransformRoutine::Create(SceneObject* go, bool autoDestruct) {
  TransformRoutine* host;
  if (go) {
    host = &go->AddComponent<TransformRoutine>();
  } else {
    host = &SceneObject::Create("LateCall").AddComponent<TransformRoutine>();
    host->isMineSceneObject = true;
  }
  host->autoDestruct = autoDestruct;
  return *host;
}

// Here speed is the largest distance for one step, not a rate: from (0, 0, 0) to (0, 0, 10), a
// speed of 3 gives (0, 0, 3) and 15 stops at the goal. Equal points return early because they
// would divide zero by zero.
Vector3 TransformRoutine::MoveTowards(Vector3 from, Vector3 to, float speed) {
  Vector3 d = to - from;
  float length = d.magnitude();
  if (length == 0.0f) return from;
  return from + d / length * Mathf::Min(length, speed);
}

void TransformRoutine::Run(Routine routine) { StartRoutine(std::move(routine)); }

// The host is destroyed when this returns, so callers must not use its members afterwards.
void TransformRoutine::Remove() {
  if (isMineSceneObject)
    DestroyImmediate(&sceneObject());
  else
    DestroyImmediate(this);
}

void TransformRoutine::FinishAndDestroy(const Callback& onFinished) {
  // The Ref turns null if the callback destroys the host, so it is checked before a member is
  // read. autoDestruct is read after the callback, which can therefore clear it to keep the host.
  Ref<TransformRoutine> self(this);
  if (onFinished) onFinished();
  // The callback may have removed or stopped this host itself.
  if (TransformRoutine* host = self.Get(); host && host->autoDestruct) host->Remove();
}

void TransformRoutine::StopRoutineManually() {
  // A routine that is stopped from inside its own callback still runs on to its next check, where
  // the changed count tells it to skip onFinished.
  ++_stops;
  StopAllRoutines();
  if (autoDestruct) Remove();
}

void TransformRoutine::EndOrphaned() {
  // The calling routine still counts itself, so 1 means that no other is running; with two
  // running, the host stays for the other.
  if (autoDestruct && _running <= 1) Remove();
}

// ---- starters ----

void TransformRoutine::MoveTransform(Transform& transform, Vector3 targetPos, Callback onFinished, Callback onTick,
                                     float speed, float tolerance) {
  // The default tolerance of 0.0001 is a squared distance, so the snap happens within 0.01 units.
  Run(ApproachRoutine<Vector3>(
      &transform, targetPos,
      {[](const Transform& t) { return t.position(); }, [](Transform& t, Vector3 v) { t.SetPosition(v); },
       [tolerance](Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() <= tolerance; }, &Vector3::MoveTowards},
      speed, std::move(onFinished), std::move(onTick)));
}

void TransformRoutine::MoveTransformLocal(Transform& transform, Vector3 targetPos, Callback onFinished,
                                          Callback onTick, float speed, float tolerance) {
  Run(ApproachRoutine<Vector3>(
      &transform, targetPos,
      {[](const Transform& t) { return t.localPosition(); }, [](Transform& t, Vector3 v) { t.SetLocalPosition(v); },
       [tolerance](Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() <= tolerance; }, &Vector3::MoveTowards},
      speed, std::move(onFinished), std::move(onTick)));
}

void TransformRoutine::RotateTransform(Transform& transform, Vector3 targetRot, Callback onFinished, Callback onTick,
                                       float speed, Space space) {
  const bool self = space == Space::Self;
  // The angles are compared as read, so targetRot must lie in the same 0...360 range. From 350 to
  // 10 about one axis it turns back through 340 degrees, not forward through 20.
  Run(ApproachRoutine<Vector3>(
      &transform, targetRot,
      {[self](const Transform& t) { return self ? t.localEulerAngles() : t.eulerAngles(); },
       [self](Transform& t, Vector3 v) { self ? t.SetLocalEulerAngles(v) : t.SetEulerAngles(v); },
       [](Vector3 a, Vector3 b) { return (a - b).magnitude() <= kEulerSnapDegrees; }, &TransformRoutine::MoveTowards},
      speed, std::move(onFinished), std::move(onTick)));
}

void TransformRoutine::RotateTransform(Transform& transform, Quaternion targetRot, Callback onFinished,
                                       Callback onTick, float speed, Space space) {
  const bool self = space == Space::Self;
  Run(ApproachRoutine<Quaternion>(
      &transform, targetRot,
      {[self](const Transform& t) { return self ? t.localRotation() : t.rotation(); },
       [self](Transform& t, Quaternion q) { self ? t.SetLocalRotation(q) : t.SetRotation(q); },
       [](Quaternion a, Quaternion b) { return Quaternion::Angle(a, b) <= kQuaternionSnapDegrees; },
       &Quaternion::RotateTowards},
      speed, std::move(onFinished), std::move(onTick)));
}

void TransformRoutine::LerpNormalized(std::function<void(float)> onCallOnFrame, Callback onFinished, float lerpSpeed,
                                      float startNormalized, float targetNormalized) {
  Run(LerpRoutine(std::move(onCallOnFrame), std::move(onFinished), lerpSpeed, startNormalized, targetNormalized));
}

void TransformRoutine::CallRoutineForEveryFrame(std::function<bool()> terminateFunc, Callback frameFunction,
                                                Callback onFinished) {
  // Checked before the routine is created, so the exception reaches the caller directly.
  if (!terminateFunc) throw ArgumentException("Terminate Function Is required");
  Run(EveryFrameRoutine(std::move(terminateFunc), std::move(frameFunction), std::move(onFinished)));
}

void TransformRoutine::Delay(float delay, Callback onFinished) { Run(DelayRoutine(delay, std::move(onFinished))); }

// ---- routines ----

template <class T>
Routine TransformRoutine::ApproachRoutine(Ref<Transform> target, T goal, Approach<T> how, float speed,
                                          Callback onFinished, Callback onTick) {
  RunningMark mark(this);
  while (true) {
    Transform* t = target.Get();
    if (!t) {
      EndOrphaned();
      co_return;
    }
    T current = how.read(*t);
    if (how.close(current, goal)) {
      // Writing the goal itself removes the remainder left by the tolerance. onTick is not called
      // for this last step, and a transform that is already close finishes inside the starting
      // call.
      how.write(*t, goal);
      FinishAndDestroy(onFinished);
      co_return;
    }
    how.write(*t, how.step(current, goal, speed * Time::deltaTime()));
    if (onTick) onTick();
    co_await NextFrame{};
  }
}

Routine TransformRoutine::LerpRoutine(std::function<void(float)> onCallOnFrame, Callback onFinished, float lerpSpeed,
                                      float value, float targetNormalized) {
  RunningMark mark(this);
  while (true) {
    // Each frame covers a share of the remaining way. From 0 toward 1.2 with a share of 0.5 the
    // values are 0.6, 0.9 and 1.05, and the last is reported as 1. Clamping keeps a long frame
    // from passing the target.
    value += (targetNormalized - value) * Mathf::Clamp01(lerpSpeed * Time::deltaTime());
    if (value >= 1.0f) {
      if (onCallOnFrame) onCallOnFrame(1.0f);
      if (mark.live()) FinishAndDestroy(onFinished);  // a stopped or removed host ends without callbacks
      co_return;
    }
    if (onCallOnFrame) onCallOnFrame(value);
    co_await NextFrame{};
  }
}

Routine TransformRoutine::EveryFrameRoutine(std::function<bool()> terminateFunc, Callback frameFunction,
                                            Callback onFinished) {
  RunningMark mark(this);
  // The condition is tested first, so frameFunction may not run at all.
  while (!terminateFunc()) {
    if (frameFunction) frameFunction();
    co_await NextFrame{};
  }
  if (mark.live()) FinishAndDestroy(onFinished);  // a stopped or removed host ends without callbacks
}

Routine TransformRoutine::DelayRoutine(float delay, Callback onFinished) {
  RunningMark mark(this);
  co_await WaitSeconds{delay};
  // No caller code runs between the end of the wait and this line, so no live() check is needed.
  FinishAndDestroy(onFinished);
}

}  // namespace fs
