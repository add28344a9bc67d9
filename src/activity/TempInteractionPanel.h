// TempInteractionPanel: the single button shown in place of the main controls while an interaction
// runs (the camera tour). Init sets its title and its one action; a later Init replaces both.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace fs {

class Button;

class TempInteractionPanel : public Component {
  FS_COMPONENT(TempInteractionPanel)

 public:
  Ref<Button> cancelBtn;  // configured; its title is the first label on it or below it

  TempInteractionPanel() = default;
  TempInteractionPanel(const TempInteractionPanel& other) : Component(other), cancelBtn(other.cancelBtn) {}

  void Init(const std::string& buttonTitle, std::function<void()> callback);
};

}  // namespace fs
