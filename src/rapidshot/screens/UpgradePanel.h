// UpgradePanel: the upgrade screen, one tile per thing to level up (gun, fire-rate boost, damage
// boost, target), each bought with diamonds; UpgradeTileUI: one such tile. A tile can be pressed only
// while the diamonds reach its price, and follows the diamonds while the screen is open.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace fs {

class UpgradeTileUI : public Component {
  FS_COMPONENT(UpgradeTileUI)

 public:
  struct ViewModel {
    std::string Title;
    int Price = 0;
    int Level = 0;
    std::any Extra;  // the upgrade the tile stands for
  };

  Event<UpgradeTileUI*> Clicked;
  Ref<Button> _buyBtn;
  Ref<Label> _titleTxt, _priceTxt, _lvlTxt;

  const ViewModel& MViewModel() const { return _mViewModel; }
  void SetMViewModel(ViewModel model);
  bool Active() const;  // whether the buy button takes presses
  void SetActive(bool active);

 protected:
  void Awake() override;

 private:
  ViewModel _mViewModel;
};

class UpgradePanel : public Component {
  FS_COMPONENT(UpgradePanel)

 public:
  struct Upgrade {
    std::function<std::string()> Title;
    std::function<int()> Level;
    std::function<int()> Price;
    std::function<void()> TryUpgrade;
  };

  std::string _upgradeTileUITemplate;
  Ref<RectTransform> _content;

  const std::vector<Ref<UpgradeTileUI>>& Tiles() const { return _tiles; }
  // Every tile's view model again, then every tile's Active from the diamonds.
  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTileClicked(UpgradeTileUI* tile);
  void OnDiamondChanged(int diamonds);
  void RefreshActive();

  std::vector<Upgrade> _upgrades;
  std::vector<Ref<UpgradeTileUI>> _tiles;
};

}  // namespace fs
