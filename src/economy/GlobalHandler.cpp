/*
 * Answers and changes lock questions through the stored flags, either for an item alone or for a
 * pair of items under a joined id. The two list builders wrap colours or textures in decorators
 * that route their lock through the pair functions.
 */
#include "economy/GlobalHandler.h"

#include "persistence/PrefManagerSim.h"

namespace fs {

bool GlobalHandler::IsItemLocked(const IItem& item) { return item.Locked() && PrefManagerSim::IsLocked(item.Id()); }

void GlobalHandler::SetItemLocked(const IItem& item, bool locked) {
  if (locked != IsItemLocked(item)) PrefManagerSim::SetLocked(item.Id(), locked);
}

bool GlobalHandler::IsCombineItemLocked(const IItem& firstItem, const IItem& secondItem) {
  // The order of the pair is part of the key: ids "3" and "7" give "3C7", while swapping them
  // gives "7C3", a different lock. The decorators pass the gun first.
  return PrefManagerSim::IsLocked(firstItem.Id() + "C" + secondItem.Id());
}

void GlobalHandler::SetCombineItemLocked(const IItem& firstItem, const IItem& secondItem, bool locked) {
  PrefManagerSim::SetLocked(firstItem.Id() + "C" + secondItem.Id(), locked);
}

std::optional<ColorItems> GlobalHandler::GetColorItemWithProgressForGun(const ColorItems* colorItems,
                                                                        std::shared_ptr<IItem> gun) {
  if (!colorItems || !gun) return std::nullopt;
  ColorItems out;
  // Null entries are dropped, so positions in the result can differ from those in the source list.
  for (const auto& c : *colorItems)
    if (c) out.push_back(std::make_shared<ColorItemDecorator>(c, gun));
  return out;
}

std::optional<TextureItems> GlobalHandler::GetTextureItemWithProgressForGun(const TextureItems* textureItems,
                                                                            std::shared_ptr<IItem> gun) {
  if (!textureItems || !gun) return std::nullopt;
  TextureItems out;
  for (const auto& t : *textureItems)
    if (t) out.push_back(std::make_shared<TextureItemDecorator>(t, gun));
  return out;
}

}  // namespace fs
