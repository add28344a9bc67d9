/*
 * Static, so raising the event creates no manager instance by itself.
 */
#include "core/StateSaveManager.h"

namespace fs {

void StateSaveManager::NotifyStateChanged(const Objects& objects, const Factories& factories) {
  if (StateChanged.HasHandlers()) StateChanged.Invoke(objects, factories);
}

}  // namespace fs
