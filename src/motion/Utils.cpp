/*
 * Maps a direction to one of the transform's world axes; the opposite directions are the negated
 * up, right and forward vectors.
 */
#include "motion/Utils.h"

#include "platform/core/Errors.h"
#include "platform/core/Transform.h"

namespace fs::Utils {

Vector3 GetWorldDirection(TransformDirection direction, const Transform& transform) {
  switch (direction) {
    case TransformDirection::UP: return transform.up();
    case TransformDirection::DOWN: return -transform.up();
    case TransformDirection::LEFT: return -transform.right();
    case TransformDirection::RIGHT: return transform.right();
    case TransformDirection::FORWARD: return transform.forward();
    case TransformDirection::BACKWARD: return -transform.forward();
  }
  // Reached only by a value outside the enumerators, such as 6 cast to the enum.
  throw ArgumentException("Direction Provided is doesn't  exist");
}

}  // namespace fs::Utils
