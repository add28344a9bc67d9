/*
 * Registers the item tile component with the fields RegisterItemTileFields supplies.
 */
#include "ui/ItemTileUI.h"

#include "platform/data/TypeRegistry.h"

namespace fs {

FS_REGISTER_COMPONENT(ItemTileUI) { RegisterItemTileFields<ItemTileUI>(type); }

}  // namespace fs
