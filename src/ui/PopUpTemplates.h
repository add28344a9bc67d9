// Reusable object trees (templates) of the pop-up panel and the confirmation pop-up, wired and laid
// out: instantiate them under a canvas. Each covers its parent with a dimming backdrop that takes
// the pointer, so nothing behind a pop-up can be pressed.
#pragma once

#include <memory>

#include "platform/core/SceneObject.h"

namespace fs {

// "PopUpPanel" > "Window" > "Title", "Message", "Buttons" > "Button0".."Button2" > "Text".
std::unique_ptr<SceneObject> MakePopUpPanelTemplate();
// "ConfirmationPopUp" > "Window" > "TopHeader", "Message", "Buttons" > "YesButton", "NoButton",
// "OkButton" > "Text". Yes and OK close the pop-up, then answer true; No answers false and closes it.
std::unique_ptr<SceneObject> MakeConfirmationPopUpTemplate();

}  // namespace fs
