// ItemTile<T>: one tile of an item strip, for any handle T to an IItem (a shared or a plain
// pointer). It shows the item's icon (or, without one, a picture its strip made of it), name and,
// while the item is locked, the lock with the price ("1,500"). A press on the committed (middle)
// tile runs its item's action; a press on any other tile asks the step scroller to bring it to the
// middle. The concrete tiles (ItemTileUI, the build panel's BuildPartTileUI) only name the handle.
#pragma once

#include <functional>
#include <memory>
#include <string>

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
  Ref<RawImage> pictureImage;  // optional: a picture of an item without an icon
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
    if (item != _tile) _picture.clear();  // the picture was of the item before
    _tile = std::move(item);
    Refresh();
  }
  // Whether the tile shows a picture of its item (an item without an icon, on a tile that can).
  bool WantsPicture() const { return pictureImage.Get() && _tile && !IconOf(std::to_address(_tile)); }
  const std::string& picture() const { return _picture; }
  // Shows the texture `texture` as the item's picture ("" for none).
  void SetPicture(std::string texture) {
    _picture = std::move(texture);
    Refresh();
  }
  // Redraws from the same item (after an unlock).
  void Refresh() {
    const IItem* item = _tile ? std::to_address(_tile) : nullptr;
    if (Label* name = nameTxt.Get()) name->SetText(item ? item->Name() : "");
    const Sprite* sprite = IconOf(item);
    if (Image* icon = iconImage.Get()) {
      icon->sprite = sprite ? sprite->name : "";
      icon->sceneObject().SetActive(sprite != nullptr);
    }
    if (RawImage* picture = pictureImage.Get()) {
      picture->texture = _picture;
      picture->sceneObject().SetActive(!sprite && !_picture.empty());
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
  static const Sprite* IconOf(const IItem* item) {
    const auto* withIcon = dynamic_cast<const IItemWithSpriteIcon*>(item);
    return withIcon ? withIcon->Icon() : nullptr;
  }

  T _tile{};
  std::string _picture;  // the texture of the item's picture
  std::function<void()> _callback;
  bool _isActive = false;
  EventToken _buttonToken;
  Event<IPageTile*> _onClickedForNavigation;
};

// The configured fields and operations every item tile shares, for each concrete tile's registration.
template <class P, class Builder>
void RegisterItemTileFields(Builder& type) {
  type.Field("iconImage", &P::iconImage)
      .Field("pictureImage", &P::pictureImage)
      .Field("lockGo", &P::lockGo)
      .Field("nameTxt", &P::nameTxt)
      .Field("_lockPrice", &P::_lockPrice)
      .Field("button", &P::button)
      .Field("activeGo", &P::activeGo);
  type.Operation("OnButtonClicked", &P::OnButtonClicked).Operation("Refresh", &P::Refresh);
}

}  // namespace fs
