/*
 * Keeps a stack of undo steps, a list of panels that fill the bottom strip, and the swap between
 * the main controls and a temporary cancel panel. Waiting is done through one-shot event handlers
 * and a routine; those that come back to the manager hold it by Ref and leave it out once it is
 * gone.
 */
#include "activity/UIManager.h"

#include <algorithm>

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
  // Run last: a plain action raises OnFinished inside Execute, before a handler added afterwards
  // could hear it.
  command->Execute();
  return true;
}

void UIManager::AddToBottomFillers(IBottomFiller* filler) {
  if (filler && std::find(_bottomFillers.begin(), _bottomFillers.end(), filler) == _bottomFillers.end())
    _bottomFillers.push_back(filler);
}

void UIManager::RemoveFromBottomFillers(IBottomFiller* filler) { std::erase(_bottomFillers, filler); }

bool UIManager::bottomCleared() const {
  return std::none_of(_bottomFillers.begin(), _bottomFillers.end(),
                      [](IBottomFiller* f) { return f->bottomFillerState() == BottomFillerState::FILLED; });
}

void UIManager::RequestToClearBottom(IBottomClearable* clearable) {
  if (_bottomFillers.empty() || !clearable) return;
  // Newest first. The cleared filler moves to the end so that RefillBottom meets it first: from A
  // filled, B cleared, A is cleared and the list becomes B, A. The erase invalidates the iterator,
  // hence the copied pointer and the break.
  for (auto it = _bottomFillers.rbegin(); it != _bottomFillers.rend(); ++it) {
    if ((*it)->bottomFillerState() != BottomFillerState::FILLED) continue;
    IBottomFiller* filler = *it;
    filler->Clear();
    std::erase(_bottomFillers, filler);
    _bottomFillers.push_back(filler);
    break;
  }
  // One-shot; a manager gone by then (the scene left) refills nothing.
  auto token = std::make_shared<EventToken>();
  Ref<UIManager> self(this);
  *token = clearable->OnCompleteUseBottomSpace.Add([self, token](IBottomClearable* done) {
    done->OnCompleteUseBottomSpace.Remove(*token);
    if (UIManager* m = self.Get()) m->RefillBottom();
  });
}

void UIManager::RefillBottom() {
  for (auto it = _bottomFillers.rbegin(); it != _bottomFillers.rend(); ++it) {
    if ((*it)->bottomFillerState() == BottomFillerState::CLEARED) {
      (*it)->Fill();
      return;
    }
  }
}

void UIManager::HideMainAndShowTempInteractionPanel(Condition breakCondition, std::function<void()>,
                                                   std::function<void()> onCancel) {
  if (SceneObject* main = mainIterationGroup.Get()) main->SetActive(false);
  if (TempInteractionPanel* temp = _tempInteractionPanel.Get()) {
    Ref<UIManager> self(this);
    temp->Init("Cancel", [self, onCancel] {
      if (onCancel) onCancel();
      if (UIManager* m = self.Get()) {
        // Ends the routine that polls the break condition, which would otherwise call
        // EndTempInteraction a second time.
        m->StopAllRoutines();
        m->EndTempInteraction();
      }
    });
    temp->sceneObject().SetActive(true);
  }
  if (breakCondition) {
    Ref<UIManager> self(this);
    // The lambda takes its values as parameters because a coroutine keeps those in its own frame;
    // captures would be gone with the temporary lambda after the first wait.
    StartRoutine([](Ref<UIManager> m, Condition until) -> Routine {
      while (!until()) co_await NextFrame{};
      if (UIManager* manager = m.Get()) manager->EndTempInteraction();
    }(self, std::move(breakCondition)));
  }
}

void UIManager::EndTempInteraction() {
  if (SceneObject* main = mainIterationGroup.Get()) main->SetActive(true);
  if (TempInteractionPanel* temp = _tempInteractionPanel.Get()) temp->sceneObject().SetActive(false);
  OnTempInteractionEnded();
}

}  // namespace fs::Build
