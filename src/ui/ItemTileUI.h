// ItemTileUI: the tile of a strip of catalogue items (ItemTileStrip); what it shows and how a press
// works is ItemTile's.
#pragma once

#include <memory>

#include "ui/ItemTile.h"

namespace fs {

class ItemTileUI : public ItemTile<std::shared_ptr<IItem>> {
  FS_COMPONENT(ItemTileUI)
};

}  // namespace fs
