// Ray: an origin and a unit direction, as ray casts and cameras use them.
#pragma once

#include "platform/core/Vector.h"

namespace fs {

struct Ray {
  Vector3 origin, direction;

  Ray() = default;
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}
  Vector3 GetPoint(float d) const { return origin + direction * d; }
};

}  // namespace fs
