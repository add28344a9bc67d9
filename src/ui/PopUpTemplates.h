// Reusable object trees (templates) of the pop-up panel and the confirmation pop-up, wired and laid
// out: instantiate them under a canvas. Scene data names them "UI/PopUpPanel" and
// "UI/ConfirmationPopUp" once ProvidePopUpTemplates has added them to the resources. Each covers its parent with a dimming backdrop that takes
// the pointer, so nothing behind a pop-up can be pressed.
#pragma once

#include <memory>

#include "platform/core/SceneObject.h"

namespace fs {

class Resources;

// "PopUpPanel" > "Window" > "Title", "Message", "Buttons" > "Button0".."Button2" > "Text".
std::unique_ptr<SceneObject> MakePopUpPanelTemplate();
// "ConfirmationPopUp" > "Window" > "TopHeader", "Message", "Buttons" > "YesButton", "NoButton",
// "OkButton" > "Text". Yes and OK close the pop-up, then answer true; No answers false and closes it.
std::unique_ptr<SceneObject> MakeConfirmationPopUpTemplate();

void ProvidePopUpTemplates(Resources& resources);

}  // namespace fs
