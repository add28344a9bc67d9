// Announces that a build was committed, so every object-state saver captures its tree again (or
// only the named objects). Created on first use; survives scene changes.
#pragma once

#include <vector>

#include "core/Singleton.h"
#include "platform/core/Event.h"

namespace fs {

class SceneObject;
namespace Database {
class SavePartFactory;
}

class StateSaveManager : public Singleton<StateSaveManager> {
  FS_COMPONENT(StateSaveManager)

 public:
  using Objects = std::vector<SceneObject*>;
  using Factories = std::vector<Database::SavePartFactory*>;

  // The registered instance; made (on a new unnamed, persistent scene object) when there is none.
  static StateSaveManager& instance() { return InstanceOrCreate(); }
  static inline Event<const Objects&, const Factories&> StateChanged;
  // Raises StateChanged; nothing happens when nobody listens.
  static void NotifyStateChanged(const Objects& objects, const Factories& factories);
};

}  // namespace fs
