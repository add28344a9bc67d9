/*
 * Registers both save-part factories as asset types, with empty registration bodies.
 */
#include "persistence/SavePartFactories.h"

#include "platform/data/TypeRegistry.h"

namespace fs::Database {

FS_REGISTER_ASSET(CamoSavePartFactory) {}
FS_REGISTER_ASSET(SpriteSavePartFactory) {}

}  // namespace fs::Database
