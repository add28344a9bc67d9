// A one-shot deferred call: waits, polling once per frame, until a condition holds, calls back, and
// removes itself (its own scene object when it made one, else just the component).
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace fs {

class LateCall : public Component {
  FS_COMPONENT(LateCall)

 public:
  using Condition = std::function<bool()>;

  bool isMineSceneObject = false;  // true when Create made the hosting scene object

  // On `host` when given (isMineSceneObject false), else on a new scene object named "LateCall".
  static LateCall& Create(SceneObject* host = nullptr);
  // Evaluates `condition` at once, then once per frame; when it holds, runs the completion step.
  void Call(Condition condition, std::function<void()> onFinished = {});
  // The completion step now: onFinished (when given), then removal.
  void CompleteAndDestroy(const std::function<void()>& onFinished = {});

 private:
  Routine Wait(Condition condition, std::function<void()> onFinished);
};

}  // namespace fs
