// BuildPartTileUI: one variant tile of a part's strip in the build panel: the variant's icon, name
// and, while it is for sale, the lock with its price ("1,500"). The item belongs to its part builder.
#pragma once

#include "builder/BuilderContracts.h"
#include "ui/ItemTile.h"

namespace fs {

class BuildPartTileUI : public ItemTile<IBuildItem*> {
  FS_COMPONENT(BuildPartTileUI)
};

}  // namespace fs
