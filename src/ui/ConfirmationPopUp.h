// ConfirmationPopUp: the yes/no question (or a single OK) with configurable texts. The answer goes to
// the details' result callback; the negative answer, and the Back key, also close it. The positive
// and OK buttons close it through their click wiring (see PopUpTemplates).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/BackKeyHolder.h"
#include "platform/ui/Label.h"

namespace fs {

class ConfirmationPopUp : public Component {
  FS_COMPONENT(ConfirmationPopUp)

 public:
  struct PopUpDetails {
    std::string message;
    std::string topHeader;
    std::function<void(bool)> OnResult;
    bool onlyPositive = false;
    std::string positiveTitle;
    std::string negativeTitle;
    // The positive answer destroys something: it is shown in the warning colour, the negative in the
    // neutral one, rather than the usual green and red.
    bool destructive = false;
  };

  Ref<Label> messageTxt;
  Ref<Label> topHeaderTxt;
  Ref<SceneObject> yesButton;
  Ref<SceneObject> noButton;
  Ref<SceneObject> okButton;

  const PopUpDetails& tile() const { return _tile; }
  void SetTile(PopUpDetails details);
  bool Active() const;
  void SetActive(bool active);

  void OnClickPositive();
  void OnClickNegative();

 protected:
  void Update() override;
  void OnEnable() override { BackKeyHolder::Questions().Shown(); }
  void OnDisable() override { BackKeyHolder::Questions().Hidden(); }

 private:
  PopUpDetails _tile;
  std::optional<Color> _yesColor, _noColor;  // the buttons' own colours, for a question that is not destructive
};

}  // namespace fs
