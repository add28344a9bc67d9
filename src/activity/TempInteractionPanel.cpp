/*
 * Gives one button a new title and a new action.
 */
#include "activity/TempInteractionPanel.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"

namespace fs {

void TempInteractionPanel::Init(const std::string& buttonTitle, std::function<void()> callback) {
  Button* button = cancelBtn.Get();
  if (!button) return;
  if (Label* label = button->sceneObject().GetComponentInChildren<Label>(true)) label->SetText(buttonTitle);
  // The button is reused from one interaction to the next, so the earlier action has to go; an
  // empty callback leaves the button with none.
  button->onClick.RemoveAllListeners();
  if (callback) button->onClick.AddListener(std::move(callback));
}

FS_REGISTER_COMPONENT(TempInteractionPanel) { type.Field("cancelBtn", &TempInteractionPanel::cancelBtn); }

}  // namespace fs
