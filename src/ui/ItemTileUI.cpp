#include "ui/ItemTileUI.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/NumberFormat.h"

namespace fs {

void ItemTileUI::Init(std::shared_ptr<IItem> item, std::function<void()> clicked) {
  SetTile(std::move(item));
  _callback = std::move(clicked);
  if (Button* b = button.Get()) {
    b->onClick.RemoveListener(_buttonToken);
    Ref<ItemTileUI> self(this);
    _buttonToken = b->onClick.AddListener([self] {
      if (ItemTileUI* t = self.Get()) t->OnButtonClicked();
    });
  }
  SetIsActive(_isActive);
}

void ItemTileUI::SetTile(std::shared_ptr<IItem> item) {
  _tile = std::move(item);
  Refresh();
}

void ItemTileUI::Refresh() {
  const IItem* item = _tile.get();
  if (Label* name = nameTxt.Get()) name->SetText(item ? item->Name() : "");
  if (Image* icon = iconImage.Get()) {
    const auto* withIcon = dynamic_cast<const IItemWithSpriteIcon*>(item);
    const Sprite* sprite = withIcon ? withIcon->Icon() : nullptr;
    icon->sprite = sprite ? sprite->name : "";
    icon->sceneObject().SetActive(sprite != nullptr);
  }
  const LockDetails* price = item ? item->LockDetails() : nullptr;
  if (Label* p = _lockPrice.Get()) p->SetText(price ? FormatN0(price->Coins()) : "");
  if (SceneObject* lock = lockGo.Get()) lock->SetActive(item && item->Locked());
}

void ItemTileUI::OnButtonClicked() {
  if (_isActive && _callback) {
    auto run = _callback;  // the action may re-initialise this tile
    run();
  } else {
    _onClickedForNavigation.Invoke(this);
  }
}

void ItemTileUI::SetIsActive(bool active) {
  _isActive = active;
  if (SceneObject* marker = activeGo.Get()) marker->SetActive(active);
}

float ItemTileUI::Scale() const { return transform().localScale().x; }

void ItemTileUI::SetScale(float scale) { transform().SetLocalScale({scale, scale, 1}); }

FS_REGISTER_COMPONENT(ItemTileUI) {
  type.Field("iconImage", &ItemTileUI::iconImage)
      .Field("lockGo", &ItemTileUI::lockGo)
      .Field("nameTxt", &ItemTileUI::nameTxt)
      .Field("_lockPrice", &ItemTileUI::_lockPrice)
      .Field("button", &ItemTileUI::button)
      .Field("activeGo", &ItemTileUI::activeGo);
  type.Operation("OnButtonClicked", &ItemTileUI::OnButtonClicked).Operation("Refresh", &ItemTileUI::Refresh);
}

}  // namespace fs
