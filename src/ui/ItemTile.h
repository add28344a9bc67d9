// ItemTile<T>: one tile of an item strip, for any handle T to an IItem (a shared or a plain
// pointer). It shows the item's icon, name and, while the item is locked, the lock with the price
// ("1,500"). A press on the committed (middle) tile runs its item's action; a press on any other
// tile asks the step scroller to bring it to the middle. The concrete tiles (ItemTileUI, the build
// panel's BuildPartTileUI) only name the handle.
#pragma once

#include <functional>
#include <memory>

#include "economy/Items.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Selectable.h"
#include "ui/TileContracts.h"

namespace fs {

template <class T>
class ItemTile : public Component, public IPageTile, public IInitUI<T> {
 public:
  Ref<Image> iconImage;
  Ref<SceneObject> lockGo;  // shown while the item is locked
  Ref<Label> nameTxt;
  Ref<Label> _lockPrice;
  Ref<Button> button;
  Ref<SceneObject> activeGo;  // shown while the tile is the committed one

  // IInitUI
  const T& tile() const override { return _tile; }
  void Init(T item, std::function<void()> clicked) override {
    SetTile(std::move(item));
    _callback = std::move(clicked);
    if (Button* b = button.Get()) {
      b->onClick.RemoveListener(_buttonToken);
      Ref<ItemTile> self(this);
      _buttonToken = b->onClick.AddListener([self] {
        if (ItemTile* t = self.Get()) t->OnButtonClicked();
      });
    }
    SetIsActive(_isActive);
  }
  SceneObject& tileObject() const override { return sceneObject(); }
  void SetTile(T item) {
    _tile = std::move(item);
    Refresh();
  }
  // Redraws from the same item (after an unlock).
  void Refresh() {
    const IItem* item = _tile ? std::to_address(_tile) : nullptr;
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
  void OnButtonClicked() {
    if (_isActive && _callback) {
      auto run = _callback;  // the action may re-initialise this tile
      run();
    } else {
      _onClickedForNavigation.Invoke(this);
    }
  }

  // IPageTile
  bool isActive() const override { return _isActive; }
  void SetIsActive(bool active) override {
    _isActive = active;
    if (SceneObject* marker = activeGo.Get()) marker->SetActive(active);
  }
  Event<IPageTile*>& OnClickedForNavigation() override { return _onClickedForNavigation; }
  RectTransform& tileRect() override { return RectTransform::Ensure(sceneObject()); }
  float Scale() const override { return transform().localScale().x; }
  void SetScale(float scale) override { transform().SetLocalScale({scale, scale, 1}); }

 private:
  T _tile{};
  std::function<void()> _callback;
  bool _isActive = false;
  EventToken _buttonToken;
  Event<IPageTile*> _onClickedForNavigation;
};

// The configured fields and operations every item tile shares, for each concrete tile's registration.
template <class P, class Builder>
void RegisterItemTileFields(Builder& type) {
  type.Field("iconImage", &P::iconImage)
      .Field("lockGo", &P::lockGo)
      .Field("nameTxt", &P::nameTxt)
      .Field("_lockPrice", &P::_lockPrice)
      .Field("button", &P::button)
      .Field("activeGo", &P::activeGo);
  type.Operation("OnButtonClicked", &P::OnButtonClicked).Operation("Refresh", &P::Refresh);
}

}  // namespace fs
