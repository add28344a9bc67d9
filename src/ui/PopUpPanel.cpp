/*
 * Maps a view model onto a fixed row of buttons and handles the ways to close the panel. A press
 * goes through OnClickButton, which hides and then acts, while the back key only hides.
 */
#include "ui/PopUpPanel.h"
#include "platform/data/TypeRegistry.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/EventSystem.h"

namespace fs {

Label* ButtonLabel(SceneObject& object) { return object.GetComponentInChildren<Label>(true); }

void PopUpPanel::SetMViewModel(ViewModel model) {
  if (Label* t = _titleTxt.Get()) t->SetText(model.Title);
  if (Label* m = _messageTxt.Get()) m->SetText(model.Message);
  for (size_t j = 0; j < _buttons.size(); ++j) {
    fs::Button* b = _buttons[j].Get();
    if (!b) continue;
    // Entry j goes to button j: two entries on three buttons hide the third, and entries beyond
    // the last button are not shown.
    if (j < model.Buttons.size()) {
      b->sceneObject().SetActive(true);
      // Without this, a reused button would also run the action of the previous model.
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener([this, action = model.Buttons[j].action] { OnClickButton(action); });
      if (Label* l = ButtonLabel(b->sceneObject())) l->SetText(model.Buttons[j].title);
    } else {
      b->sceneObject().SetActive(false);
    }
  }
  _mViewModel = std::move(model);
}

void PopUpPanel::OnClickButton(const std::function<void()>& action) {
  auto run = action;  // the action may rewrite the view model that holds it
  // Hidden first, so an action that shows this panel again with a new message is not undone
  // afterwards.
  Hide(true, {});
  if (run) run();
}

void PopUpPanel::Update() {
  if (BackKeyHolder::Questions().Take(EventSystem::BackKeyDown())) Hide(true, {});
}

FS_REGISTER_COMPONENT(PopUpPanel) {
  type.Field("_titleTxt", &PopUpPanel::_titleTxt).Field("_messageTxt", &PopUpPanel::_messageTxt).Field("_buttons", &PopUpPanel::_buttons);
  type.Operation("Exit", &PopUpPanel::Exit).Operation("SetShowing", &PopUpPanel::SetShowing);
}

}  // namespace fs
