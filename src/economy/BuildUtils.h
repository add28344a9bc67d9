// Names of built guns and soldiers in a scene (the object-state save keys on them), and the stored
// JSON form of the build-slot lists.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "economy/Items.h"

namespace fs {

class BuildUtils {
 public:
  static std::string GetGunName(const std::string& id, int index);      // "Gun_<id>_<index>"
  static std::string GetSoliderName(const std::string& id, int index);  // "Solider_<id>_<index>"
  // The gun's last loaded slot: the stored index while it names one of the gun's slots, else slot 0
  // (a deleted slot, a shortened list, a hand-edited store).
  static int LoadedGunSlot(const IGunDetails& gun);
};

// {"gunBuilds":[{"name":"…","locked":false}]} and {"soliderBuilds":[{"_name":"…","_locked":false}]}:
// exactly these members, in this order, no spaces.
struct GunBuildsJson {
  static std::string ToJson(const std::vector<GunBuild>& builds);
  // nullopt when the text is not such a list; elements come stamped with `id` and their position.
  static std::optional<std::vector<GunBuild>> FromJson(const std::string& json, const std::string& id);
};
struct SoliderBuildsJson {
  static std::string ToJson(const std::vector<SoliderBuild>& builds);
  static std::optional<std::vector<SoliderBuild>> FromJson(const std::string& json, const std::string& id);
};

}  // namespace fs
