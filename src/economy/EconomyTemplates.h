// Object trees of the economy's shared panels, wired and laid out.
#pragma once

#include <memory>

#include "platform/core/SceneObject.h"

namespace fs {

class Resources;
class SharedUIManager;

// "NotEnoughToBuyPanel" > "Window" > "Title", "Message", "CloseButton" > "Text"; starts hidden.
std::unique_ptr<SceneObject> MakeNotEnoughToBuyPanelTemplate();

// A persistent "SharedUI" canvas holding the shared manager, its confirmation pop-up, the
// not-enough panel and the pop-up panel (all hidden). A second call while one exists makes a copy
// that removes itself, and returns the registered manager.
SharedUIManager& CreateSharedUI();

// Adds "Economy/NotEnoughToBuyPanel", so scene data can place the panel.
void ProvideEconomyTemplates(Resources& resources);

}  // namespace fs
