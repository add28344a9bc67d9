// GunLineup: places every catalogue gun's model in a column, one `step` apart and unscaled, for a
// side-by-side comparison. Guns without a model yet (an empty template name) are left out; a named
// template that does not exist is an error and is left out too.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace fs {

class GunLineup final : public Component {
  FS_COMPONENT(GunLineup)

 public:
  std::string catalogue = "Catalogue/Guns";  // the guns' data asset
  Vector3 step{0, -0.3f, 0};                  // from one gun to the next, in this object's space

  // The objects placed, in catalogue order ("Lineup_" + gun id).
  const std::vector<Ref<SceneObject>>& placed() const { return _placed; }

 protected:
  void Start() override;

 private:
  std::vector<Ref<SceneObject>> _placed;
};

}  // namespace fs
