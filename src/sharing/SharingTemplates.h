// The publish panel as a reusable object tree, wired and laid out: instantiate it under a canvas
// (scene data names it "UI/ScreenShotPublishPanel" once ProvideSharingTemplates has added it).
#pragma once

#include <memory>

#include "platform/core/SceneObject.h"

namespace fs {

class Resources;

// "ScreenShotPublishPanel" (inactive) > "Window" > "Title", "Preview" > "Picture", "Message",
// "Buttons" > "SaveButton", "ShareButton", "CloseButton" > "Text".
std::unique_ptr<SceneObject> MakeScreenShotPublishPanelTemplate();

void ProvideSharingTemplates(Resources& resources);

}  // namespace fs
