// Build::UIManager: the interface manager every activity scene derives from. It keeps the undo
// stack of the build panels: Back undoes the newest step.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "activity/UndoCommand.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace fs::Build {

class UIManager : public Component {
 public:
  static UIManager* Instance() { return s_instance.Get(); }

  UIManager() = default;
  UIManager(const UIManager& other) : Component(other) {}

  // An empty command is allowed: undoing it only takes it off the stack.
  void AddToBackStack(std::shared_ptr<UndoCommand> command) { _undoCommandStack.push_back(std::move(command)); }
  // Undoes the newest command, calling onFinished once it has played out; false when none is left.
  bool Back(std::function<void()> onFinished = {});
  void ClearUndo() { _undoCommandStack.clear(); }
  size_t undoCount() const { return _undoCommandStack.size(); }

  virtual void SetModeButtonInteraction(bool interactable) = 0;

 protected:
  void Awake() override { s_instance = this; }

 private:
  static inline Ref<UIManager> s_instance;
  std::vector<std::shared_ptr<UndoCommand>> _undoCommandStack;
};

}  // namespace fs::Build
