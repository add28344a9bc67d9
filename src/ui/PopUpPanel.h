// PopUpPanel: a titled message with a row of up to as many buttons as it was built with. Writing its
// view model relabels and rewires the buttons; a press hides the panel, then runs the entry's action.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/BackKeyHolder.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"
#include "ui/ShowHideable.h"

namespace fs {

class PopUpPanel : public ShowHideable {
  FS_COMPONENT(PopUpPanel)

 public:
  struct ViewModel {
    struct Button {
      std::string title;
      std::function<void()> action;
    };
    std::string Title;
    std::string Message;
    std::vector<Button> Buttons;
  };

  Ref<Label> _titleTxt;
  Ref<Label> _messageTxt;
  std::vector<Ref<fs::Button>> _buttons;  // each with a label among its children

  const ViewModel& MViewModel() const { return _mViewModel; }
  void SetMViewModel(ViewModel model);
  void OnClickButton(const std::function<void()>& action);

 protected:
  // Back dismisses the message without running any of its buttons' actions.
  void Update() override;
  void OnEnable() override { BackKeyHolder::Questions().Shown(); }
  void OnDisable() override { BackKeyHolder::Questions().Hidden(); }

 private:
  ViewModel _mViewModel;
};

// The first label under `object` (itself included), active or not.
Label* ButtonLabel(SceneObject& object);

}  // namespace fs
