// RewardTileUI: one tile of a reward list (title, price, optional progress, a get button), and
// RewardPannelScript: a plain reward message panel with an OK button.
#pragma once

#include <any>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace fs {

class RewardTileUI : public Component {
  FS_COMPONENT(RewardTileUI)

 public:
  struct ViewModel {
    std::string Title;
    int Price = 0;
    bool HaveValue = false;
    float Value = 0;
    float MaxValue = 0;
    std::any Extra;  // owned by the list that fills the tile
    bool Active = true;
  };

  Ref<Button> _getBtn;
  Ref<Label> _titleTxt;
  Ref<Label> _priceTxt;
  Ref<Label> _sliderTxt;
  Ref<SceneObject> _progressGroup;
  Ref<Slider> _progressSlider;

  Event<RewardTileUI&> Clicked;

  const ViewModel& MViewModel() const { return _mViewModel; }
  void SetMViewModel(ViewModel model);
  bool Active() const;  // whether the get button takes clicks
  void SetActive(bool active);

 protected:
  void Awake() override;

 private:
  ViewModel _mViewModel;
};

class RewardPannelScript : public Component {
  FS_COMPONENT(RewardPannelScript)

 public:
  struct RewardTile {
    std::string title;
    std::string message;
    int rewardAmount = 0;
  };

  Ref<Label> titleTxt;
  Ref<Label> messageTxt;

  void InitUI(RewardTile t, std::function<void()> callback);
  void OkButton();
  const RewardTile& rewardTile() const { return _rewardTile; }

 private:
  RewardTile _rewardTile;
  std::function<void()> _callback;
};

}  // namespace fs
