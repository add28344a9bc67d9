// AutoInspectPoints: the camera's tour around one gun: the points it passes and its base speed.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace fs {

class AutoInspectPoints final : public Component {
  FS_COMPONENT(AutoInspectPoints)

 public:
  float _speed = 1;  // units per second
  std::vector<Ref<Transform>> inspectPointTransforms;

  // The points' world positions, in order, as they are now.
  std::vector<Vector3> inspectPoints() const {
    std::vector<Vector3> out;
    for (auto& t : inspectPointTransforms)
      if (t) out.push_back(t->position());
    return out;
  }
};

}  // namespace fs
