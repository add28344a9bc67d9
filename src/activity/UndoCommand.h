// One undoable step of the build panels. Executing it undoes the step and raises OnFinished once
// the undo has played out: at once for a plain action, or when an action that takes the completion
// callback calls it (it may animate first). A command with neither action does nothing and never
// finishes.
#pragma once

#include <functional>
#include <utility>

#include "platform/core/Event.h"

namespace fs {

class UndoCommand {
 public:
  using Action = std::function<void()>;
  using ActionWithCallback = std::function<void(std::function<void()> onFinished)>;

  UndoCommand() = default;
  explicit UndoCommand(Action undoAction) : UndoAction(std::move(undoAction)) {}
  explicit UndoCommand(ActionWithCallback undoActionWithCallback)
      : UndoActionWithCallback(std::move(undoActionWithCallback)) {}
  virtual ~UndoCommand() = default;

  virtual void Execute() {
    if (UndoAction) {
      UndoAction();
      OnFinished.Invoke();
    } else if (UndoActionWithCallback) {
      UndoActionWithCallback([this] { OnFinished.Invoke(); });
    }
  }

  Event<> OnFinished;
  Action UndoAction;
  ActionWithCallback UndoActionWithCallback;
};

}  // namespace fs
