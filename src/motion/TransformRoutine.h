// TransformRoutine: a component hosting timed routines that move or rotate a transform toward a
// target at a fixed speed, ease a value toward 1, wait, or run a function every frame until a
// condition holds. Completion runs the caller's callback, then removes the host when autoDestruct
// is set; removal is immediate and ends every routine still running on it, without callbacks.
// The first step of each routine runs inside the starting call, so the host may already be gone
// when that call returns: hold it through a Ref.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace fs {

class TransformRoutine : public Component {
  FS_COMPONENT(TransformRoutine)

 public:
  using Callback = std::function<void()>;

  bool isMineSceneObject = false;  // the host made its own scene object
  bool autoDestruct = true;        // remove the host when a routine finishes

  // On `go` when given, else on a new scene object named "LateCall" (isMineSceneObject set).
  static TransformRoutine& Create(SceneObject* go = nullptr, bool autoDestruct = true);

  // Moves the world position; `tolerance` is compared with the squared distance.
  void MoveTransform(Transform& transform, Vector3 targetPos, Callback onFinished = {}, Callback onTick = {},
                     float speed = 5.0f, float tolerance = 0.0001f);
  void MoveTransformLocal(Transform& transform, Vector3 targetPos, Callback onFinished = {}, Callback onTick = {},
                          float speed = 5.0f, float tolerance = 0.0001f);
  // Turns the Euler angles (degrees, read back in 0...360) as one vector, without wrapping at 360.
  void RotateTransform(Transform& transform, Vector3 targetRot, Callback onFinished = {}, Callback onTick = {},
                       float speed = 100.0f, Space space = Space::World);
  // Turns along the shortest arc at `speed` degrees per second.
  void RotateTransform(Transform& transform, Quaternion targetRot, Callback onFinished = {}, Callback onTick = {},
                       float speed = 100.0f, Space space = Space::World);
  // Eases toward targetNormalized; finishes (reporting exactly 1) once the value reaches 1, so a
  // target at or below 1 never finishes.
  void LerpNormalized(std::function<void(float)> onCallOnFrame, Callback onFinished, float lerpSpeed,
                      float startNormalized, float targetNormalized);
  // Each step: finish when terminateFunc holds, else run frameFunction and wait a frame.
  // Without terminateFunc it throws ArgumentException and nothing runs.
  void CallRoutineForEveryFrame(std::function<bool()> terminateFunc, Callback frameFunction, Callback onFinished);
  // Waits `delay` seconds of scaled time.
  void Delay(float delay, Callback onFinished);

  // Stops every routine without callbacks; removes the host when autoDestruct is set.
  void StopRoutineManually();
  // Runs onFinished, then removes the host when autoDestruct is set.
  void FinishAndDestroy(const Callback& onFinished);

  // from + normalize(to - from) * min(|to - from|, speed); from when they coincide.
  static Vector3 MoveTowards(Vector3 from, Vector3 to, float speed);

  int runningCount() const { return _running; }

 private:
  // Counts a routine as running for as long as its frame lives (it may outlive the host), and tells
  // whether the host is still there and has not been stopped since the routine began.
  struct RunningMark {
    Ref<TransformRoutine> host;
    int stops;
    explicit RunningMark(TransformRoutine* h);
    ~RunningMark();
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
    bool live() const;
  };

  void Run(Routine routine);
  void Remove();
  // A routine whose transform was destroyed ends silently; an idle self-removing host goes too.
  void EndOrphaned();

  // How a value of the transform approaches its goal: read, write, "close enough", one frame's step.
  template <class T>
  struct Approach {
    std::function<T(const Transform&)> read;
    std::function<void(Transform&, T)> write;
    std::function<bool(T current, T goal)> close;
    std::function<T(T current, T goal, float maxDelta)> step;
  };
  // Each frame: snap to the goal and finish once close, else take one step toward it.
  template <class T>
  Routine ApproachRoutine(Ref<Transform> target, T goal, Approach<T> how, float speed, Callback onFinished,
                          Callback onTick);
  Routine LerpRoutine(std::function<void(float)> onCallOnFrame, Callback onFinished, float lerpSpeed,
                      float value, float targetNormalized);
  Routine EveryFrameRoutine(std::function<bool()> terminateFunc, Callback frameFunction, Callback onFinished);
  Routine DelayRoutine(float delay, Callback onFinished);

  int _running = 0;
  int _stops = 0;
};

}  // namespace fs
