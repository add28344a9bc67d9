// Ray: a half-line from an origin along a unit direction (world space).
#pragma once

#include "platform/core/Vector.h"

namespace fs {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward();  // always unit length (zero only for a zero input)

  Ray() = default;
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace fs
