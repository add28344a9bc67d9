// Build::UIManager: the interface manager every activity scene derives from. It keeps the undo
// stack of the build panels (Back undoes the newest step) and shares the bottom strip between the
// panels that fill it and the ones that borrow it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "activity/BottomStrip.h"
#include "activity/TempInteractionPanel.h"
#include "activity/UndoCommand.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace fs::Build {

class UIManager : public Component {
 public:
  using Condition = std::function<bool()>;

  static UIManager* Instance() { return s_instance.Get(); }

  // Configured: the main controls, and the panel shown in their place during an interaction.
  Ref<SceneObject> mainIterationGroup;
  Ref<TempInteractionPanel> _tempInteractionPanel;

  UIManager() = default;
  UIManager(const UIManager& other)
      : Component(other), mainIterationGroup(other.mainIterationGroup), _tempInteractionPanel(other._tempInteractionPanel) {}

  // An empty command is allowed: undoing it only takes it off the stack.
  void AddToBackStack(std::shared_ptr<UndoCommand> command) { _undoCommandStack.push_back(std::move(command)); }
  // Undoes the newest command, calling onFinished once it has played out; false when none is left.
  bool Back(std::function<void()> onFinished = {});
  void ClearUndo() { _undoCommandStack.clear(); }
  size_t undoCount() const { return _undoCommandStack.size(); }

  void AddToBottomFillers(IBottomFiller* filler);
  void RemoveFromBottomFillers(IBottomFiller* filler);
  // Clears the newest FILLED filler (moving it to the end of the list) and refills the newest
  // CLEARED one once `clearable` reports that it is done with the strip.
  void RequestToClearBottom(IBottomClearable* clearable);
  bool bottomCleared() const;
  const std::vector<IBottomFiller*>& bottomFillers() const { return _bottomFillers; }

  // Hides the main controls for an interaction (the camera tour) with a cancel button in their place,
  // until `breakCondition` holds or the player cancels.
  // `onFinished` is not used. Cancelling calls `onCancel`, stops this manager's routines and brings the
  // main controls back.
  virtual void HideMainAndShowTempInteractionPanel(Condition breakCondition, std::function<void()> onFinished,
                                                   std::function<void()> onCancel);
  virtual void SetModeButtonInteraction(bool interactable) = 0;

 protected:
  void Awake() override { s_instance = this; }
  void EndTempInteraction();
  virtual void OnTempInteractionEnded() {}  // the main controls are back

 private:
  void RefillBottom();

  static inline Ref<UIManager> s_instance;
  std::vector<std::shared_ptr<UndoCommand>> _undoCommandStack;
  std::vector<IBottomFiller*> _bottomFillers;
};

}  // namespace fs::Build
