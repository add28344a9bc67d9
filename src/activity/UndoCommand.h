// One undoable step of the build panels. Executing it undoes the step and raises OnFinished once
// the undo has played out (it may animate).
#pragma once

#include "platform/core/Event.h"

namespace fs {

class UndoCommand {
 public:
  virtual ~UndoCommand() = default;
  virtual void Execute() = 0;
  Event<> OnFinished;
};

}  // namespace fs
