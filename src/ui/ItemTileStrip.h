// ItemTileStrip: a snapping strip of configured items whose locks and equipped choice live in memory
// only. It is the strip as data sets it up, for showing and trying the strip on its own; the
// builder's strips keep their choices and locks in their part builders and buy through the shop.
// Scrolling previews (moves the middle tile); the action button or a press on the middle tile
// unlocks a locked item, else equips it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/Items.h"
#include "ui/ScrollTilePanel.h"

namespace fs {

// One configured item of the strip: a name, a generated icon by name, a lock and its price.
struct StripItem {
  std::string _name;
  std::string _icon;  // sprite name ("icon/star")
  bool _preLocked = false;
  int _price = 1000;
};

class ItemTileStrip : public ScrollTilePanelWithStepScroller<std::shared_ptr<IItem>> {
  FS_COMPONENT(ItemTileStrip)

 public:
  std::vector<StripItem> items;
  int equipped = -1;  // the item equipped at the start; -1 for none

  int currentIndex() const override;
  std::optional<int> selectionIndex() const override;
  // The action button: unlock the middle item when locked, else equip it.
  void TapActionButton();

 protected:
  void Start() override { Init(); }
  Routine InitializeCor() override;
  std::vector<std::shared_ptr<IItem>> TilesForScroll() override;
  void OnStepScrollerSelectionChanged(int index) override;
  void TabToUnlock() override;
  void TabToSelectOrEquipped() override;

 private:
  std::optional<int> _equipped;
  int _current = 0;  // the item the scroller last committed: the one previewed
};

}  // namespace fs
