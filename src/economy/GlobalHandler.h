// GlobalHandler: the stored lock of every item, and the locks that hold for an item on one
// particular gun (a colour or a camouflage on that gun), with per-gun views of colour and texture sets.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "economy/ColorItems.h"
#include "economy/Items.h"

namespace fs {

class GlobalHandler {
 public:
  // Locked when the item's own Locked is true and no unlock is stored for its id.
  static bool IsItemLocked(const IItem& item);
  static void SetItemLocked(const IItem& item, bool locked);
  // Stored under "locked_" + first id + "C" + second id; locked until 1 is stored.
  static bool IsCombineItemLocked(const IItem& firstItem, const IItem& secondItem);
  static void SetCombineItemLocked(const IItem& firstItem, const IItem& secondItem, bool locked);

  // A colour as it stands on one gun: locked by the combined lock alone.
  class ColorItemDecorator : public IColorItem {
   public:
    ColorItemDecorator(std::shared_ptr<IColorItem> colorItem, std::shared_ptr<IItem> gunItem)
        : colorItem(std::move(colorItem)), gunItem(std::move(gunItem)) {}
    std::shared_ptr<IColorItem> colorItem;
    std::shared_ptr<IItem> gunItem;

    std::string Id() const override { return colorItem->Id(); }
    std::string Name() const override { return colorItem->Name(); }
    const fs::LockDetails* LockDetails() const override { return colorItem->LockDetails(); }
    Color color() const override { return colorItem->color(); }
    bool Locked() const override { return IsCombineItemLocked(*gunItem, *colorItem); }
    void SetLocked(bool locked) override { SetCombineItemLocked(*gunItem, *colorItem, locked); }
  };

  // A texture on one gun: locked by the combined lock and the texture's own lock together.
  class TextureItemDecorator : public ITextureItem {
   public:
    TextureItemDecorator(std::shared_ptr<ITextureItem> textureItem, std::shared_ptr<IItem> gun)
        : textureItem(std::move(textureItem)), gun(std::move(gun)) {}
    std::shared_ptr<ITextureItem> textureItem;
    std::shared_ptr<IItem> gun;

    std::string Id() const override { return textureItem->Id(); }
    std::string Name() const override { return textureItem->Name(); }
    const fs::LockDetails* LockDetails() const override { return textureItem->LockDetails(); }
    std::shared_ptr<Texture2D> Texture() const override { return textureItem->Texture(); }
    bool Locked() const override { return IsCombineItemLocked(*gun, *textureItem) && textureItem->Locked(); }
    void SetLocked(bool locked) override { SetCombineItemLocked(*gun, *textureItem, locked); }
  };

  // nullopt when either argument is missing.
  static std::optional<ColorItems> GetColorItemWithProgressForGun(const ColorItems* colorItems,
                                                                  std::shared_ptr<IItem> gun);
  static std::optional<TextureItems> GetTextureItemWithProgressForGun(const TextureItems* textureItems,
                                                                      std::shared_ptr<IItem> gun);
};

}  // namespace fs
