// ItemTileUI: one tile of an item strip. It shows the item's icon, name and, while the item is
// locked, the lock with the price ("1,500"). A press on the committed (middle) tile runs its item's
// action; a press on any other tile asks the step scroller to bring it to the middle.
#pragma once

#include <functional>
#include <memory>

#include "economy/Items.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"
#include "ui/TileContracts.h"

namespace fs {

class ItemTileUI : public Component, public IPageTile, public IInitUI<std::shared_ptr<IItem>> {
  FS_COMPONENT(ItemTileUI)

 public:
  Ref<Image> iconImage;
  Ref<SceneObject> lockGo;  // shown while the item is locked
  Ref<Label> nameTxt;
  Ref<Label> _lockPrice;
  Ref<Button> button;
  Ref<SceneObject> activeGo;  // shown while the tile is the committed one

  // IInitUI
  const std::shared_ptr<IItem>& tile() const override { return _tile; }
  void Init(std::shared_ptr<IItem> item, std::function<void()> clicked) override;
  SceneObject& tileObject() const override { return sceneObject(); }
  void SetTile(std::shared_ptr<IItem> item);
  void Refresh();  // redraws from the same item (after an unlock)
  void OnButtonClicked();

  // IPageTile
  bool isActive() const override { return _isActive; }
  void SetIsActive(bool active) override;
  Event<IPageTile*>& OnClickedForNavigation() override { return _onClickedForNavigation; }
  RectTransform& tileRect() override { return RectTransform::Ensure(sceneObject()); }
  float Scale() const override;
  void SetScale(float scale) override;

 private:
  std::shared_ptr<IItem> _tile;
  std::function<void()> _callback;
  bool _isActive = false;
  EventToken _buttonToken;
  Event<IPageTile*> _onClickedForNavigation;
};

}  // namespace fs
