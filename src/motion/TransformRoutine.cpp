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

Vector3 TransformRoutine::MoveTowards(Vector3 from, Vector3 to, float speed) {
  Vector3 d = to - from;
  float length = d.magnitude();
  if (length == 0.0f) return from;
  return from + d / length * Mathf::Min(length, speed);
}

void TransformRoutine::Run(Routine routine) { StartRoutine(std::move(routine)); }

void TransformRoutine::Remove() {
  if (isMineSceneObject)
    DestroyImmediate(&sceneObject());
  else
    DestroyImmediate(this);
}

void TransformRoutine::FinishAndDestroy(const Callback& onFinished) {
  Ref<TransformRoutine> self(this);
  if (onFinished) onFinished();
  // The callback may have removed or stopped this host itself.
  if (TransformRoutine* host = self.Get(); host && host->autoDestruct) host->Remove();
}

void TransformRoutine::StopRoutineManually() {
  ++_stops;
  StopAllRoutines();
  if (autoDestruct) Remove();
}

void TransformRoutine::EndOrphaned() {
  if (autoDestruct && _running <= 1) Remove();
}

// ---- starters ----

void TransformRoutine::MoveTransform(Transform& transform, Vector3 targetPos, Callback onFinished, Callback onTick,
                                     float speed, float tolerance) {
  Run(MoveRoutine(&transform, false, targetPos, std::move(onFinished), std::move(onTick), speed, tolerance));
}

void TransformRoutine::MoveTransformLocal(Transform& transform, Vector3 targetPos, Callback onFinished,
                                          Callback onTick, float speed, float tolerance) {
  Run(MoveRoutine(&transform, true, targetPos, std::move(onFinished), std::move(onTick), speed, tolerance));
}

void TransformRoutine::RotateTransform(Transform& transform, Vector3 targetRot, Callback onFinished, Callback onTick,
                                       float speed, Space space) {
  Run(RotateEulerRoutine(&transform, targetRot, std::move(onFinished), std::move(onTick), speed, space));
}

void TransformRoutine::RotateTransform(Transform& transform, Quaternion targetRot, Callback onFinished,
                                       Callback onTick, float speed, Space space) {
  Run(RotateQuaternionRoutine(&transform, targetRot, std::move(onFinished), std::move(onTick), speed, space));
}

void TransformRoutine::LerpNormalized(std::function<void(float)> onCallOnFrame, Callback onFinished, float lerpSpeed,
                                      float startNormalized, float targetNormalized) {
  Run(LerpRoutine(std::move(onCallOnFrame), std::move(onFinished), lerpSpeed, startNormalized, targetNormalized));
}

void TransformRoutine::CallRoutineForEveryFrame(std::function<bool()> terminateFunc, Callback frameFunction,
                                                Callback onFinished) {
  if (!terminateFunc) throw ArgumentException("Terminate Function Is required");
  Run(EveryFrameRoutine(std::move(terminateFunc), std::move(frameFunction), std::move(onFinished)));
}

void TransformRoutine::Delay(float delay, Callback onFinished) { Run(DelayRoutine(delay, std::move(onFinished))); }

// ---- routines ----

Routine TransformRoutine::MoveRoutine(Ref<Transform> target, bool local, Vector3 targetPos, Callback onFinished,
                                      Callback onTick, float speed, float tolerance) {
  RunningMark mark(this);
  while (true) {
    Transform* t = target.Get();
    if (!t) {
      EndOrphaned();
      co_return;
    }
    Vector3 current = local ? t->localPosition() : t->position();
    if ((current - targetPos).sqrMagnitude() <= tolerance) {
      local ? t->SetLocalPosition(targetPos) : t->SetPosition(targetPos);
      FinishAndDestroy(onFinished);
      co_return;
    }
    Vector3 next = Vector3::MoveTowards(current, targetPos, speed * Time::deltaTime());
    local ? t->SetLocalPosition(next) : t->SetPosition(next);
    if (onTick) onTick();
    co_await NextFrame{};
  }
}

Routine TransformRoutine::RotateEulerRoutine(Ref<Transform> target, Vector3 targetRot, Callback onFinished,
                                             Callback onTick, float speed, Space space) {
  RunningMark mark(this);
  const bool self = space == Space::Self;
  while (true) {
    Transform* t = target.Get();
    if (!t) {
      EndOrphaned();
      co_return;
    }
    Vector3 current = self ? t->localEulerAngles() : t->eulerAngles();
    if ((current - targetRot).magnitude() <= kEulerSnapDegrees) {
      self ? t->SetLocalEulerAngles(targetRot) : t->SetEulerAngles(targetRot);
      FinishAndDestroy(onFinished);
      co_return;
    }
    Vector3 next = MoveTowards(current, targetRot, speed * Time::deltaTime());
    self ? t->SetLocalEulerAngles(next) : t->SetEulerAngles(next);
    if (onTick) onTick();
    co_await NextFrame{};
  }
}

Routine TransformRoutine::RotateQuaternionRoutine(Ref<Transform> target, Quaternion targetRot, Callback onFinished,
                                                  Callback onTick, float speed, Space space) {
  RunningMark mark(this);
  const bool self = space == Space::Self;
  while (true) {
    Transform* t = target.Get();
    if (!t) {
      EndOrphaned();
      co_return;
    }
    Quaternion current = self ? t->localRotation() : t->rotation();
    if (Quaternion::Angle(current, targetRot) <= kQuaternionSnapDegrees) {
      self ? t->SetLocalRotation(targetRot) : t->SetRotation(targetRot);
      FinishAndDestroy(onFinished);
      co_return;
    }
    Quaternion next = Quaternion::RotateTowards(current, targetRot, speed * Time::deltaTime());
    self ? t->SetLocalRotation(next) : t->SetRotation(next);
    if (onTick) onTick();
    co_await NextFrame{};
  }
}

Routine TransformRoutine::LerpRoutine(std::function<void(float)> onCallOnFrame, Callback onFinished, float lerpSpeed,
                                      float value, float targetNormalized) {
  RunningMark mark(this);
  while (true) {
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
  while (!terminateFunc()) {
    if (frameFunction) frameFunction();
    co_await NextFrame{};
  }
  if (mark.live()) FinishAndDestroy(onFinished);  // a stopped or removed host ends without callbacks
}

Routine TransformRoutine::DelayRoutine(float delay, Callback onFinished) {
  RunningMark mark(this);
  co_await WaitSeconds{delay};
  FinishAndDestroy(onFinished);
}

}  // namespace fs
