#include "activity/UIManager.h"

namespace fs::Build {

bool UIManager::Back(std::function<void()> onFinished) {
  if (_undoCommandStack.empty()) return false;
  std::shared_ptr<UndoCommand> command = std::move(_undoCommandStack.back());
  _undoCommandStack.pop_back();
  if (!command) return true;
  // One-shot: the handler removes itself, and keeps the command alive until it has reported.
  auto token = std::make_shared<EventToken>();
  *token = command->OnFinished.Add([command, token, onFinished = std::move(onFinished)]() mutable {
    auto keep = command;  // the removal below destroys this handler's captures
    auto done = std::move(onFinished);
    keep->OnFinished.Remove(*token);
    if (done) done();
  });
  command->Execute();
  return true;
}

}  // namespace fs::Build
