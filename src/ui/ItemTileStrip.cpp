/*
 * Wraps each configured StripItem in a shared view for the tiles and keeps two indexes: the item
 * the scroller last committed and the one equipped. InitializeCor resets both, lets the base class
 * build the tiles and ready the scroller, then positions the strip. After that a scroller commit
 * moves the first index and a press moves the second, and a change to either refreshes the marker
 * and the button.
 */
#include "ui/ItemTileStrip.h"

#include "platform/render/Icons.h"
#include "ui/ItemTileUI.h"

namespace fs {

namespace {

// Holds its own copy of the item, so unlocking changes this view and leaves the configured items
// as they were; another Init builds new views with the configured locks.
class StripItemView : public IItemWithSpriteIcon {
 public:
  explicit StripItemView(const StripItem& item) : _item(item) { _lock.SetCoins(item._price); }
  std::string Id() const override { return _item._name; }
  std::string Name() const override { return _item._name; }
  bool Locked() const override { return _item._preLocked; }
  void SetLocked(bool locked) override { _item._preLocked = locked; }
  const fs::LockDetails* LockDetails() const override { return &_lock; }
  const Sprite* Icon() const override { return _item._icon.empty() ? nullptr : SpriteLibrary::Find(_item._icon); }

 private:
  StripItem _item;
  fs::LockDetails _lock;
};

}  // namespace

std::vector<std::shared_ptr<IItem>> ItemTileStrip::TilesForScroll() {
  std::vector<std::shared_ptr<IItem>> out;
  for (const StripItem& item : items) out.push_back(std::make_shared<StripItemView>(item));
  return out;
}

Routine ItemTileStrip::InitializeCor() {
  int count = static_cast<int>(items.size());
  // An index outside the list counts as none: with 3 items, 2 is kept while 3 and -1 give nullopt.
  _equipped = equipped >= 0 && equipped < count ? std::optional<int>(equipped) : std::nullopt;
  _current = 0;
  co_await ScrollTilePanelWithStepScroller::InitializeCor();
  // The commit made here comes back through OnStepScrollerSelectionChanged, which sets _current;
  // with nothing equipped the strip starts at item 0.
  if (StepScroller* s = stepScroller()) s->SetPostion(_equipped.value_or(0), false);
  RefreshEquippedUI();
}

int ItemTileStrip::currentIndex() const { return _current; }

std::optional<int> ItemTileStrip::selectionIndex() const { return _equipped; }

void ItemTileStrip::OnStepScrollerSelectionChanged(int index) {
  _current = index;
  ScrollTilePanelWithStepScroller::OnStepScrollerSelectionChanged(index);
  RefreshEquippedUI();
}

void ItemTileStrip::TapActionButton() {
  if (const auto* item = currentActiveItem()) OnItemClicked(*item);
}

void ItemTileStrip::TabToUnlock() {
  const auto* item = currentActiveItem();
  if (!item) return;
  (*item)->SetLocked(false);
  if (auto* ui = dynamic_cast<ItemTileUI*>(GetUITileForTile(*item))) ui->Refresh();
  RefreshEquippedUI();
  // The same press goes on to equip the item it has just unlocked.
  TabToSelectOrEquipped();
}

void ItemTileStrip::TabToSelectOrEquipped() {
  if (!currentActiveItem() || _equipped == currentIndex()) return;
  _equipped = currentIndex();
  RefreshEquippedUI();
}

FS_REGISTER_RECORD(StripItem) {
  type.Field("_name", &StripItem::_name)
      .Field("_icon", &StripItem::_icon)
      .Field("_preLocked", &StripItem::_preLocked)
      .Field("_price", &StripItem::_price);
}

FS_REGISTER_COMPONENT(ItemTileStrip) {
  RegisterTileStripFields<ItemTileStrip>(type);
  type.Field("items", &ItemTileStrip::items).Field("equipped", &ItemTileStrip::equipped);
  type.Operation("TapActionButton", &ItemTileStrip::TapActionButton);
}

}  // namespace fs
