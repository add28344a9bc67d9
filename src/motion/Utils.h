// TransformDirection and the helpers that read a transform's world axes.
#pragma once

#include "platform/core/Vector.h"

namespace fs {

class Transform;

enum class TransformDirection : int { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, FORWARD = 4, BACKWARD = 5 };

namespace Utils {

// The transform's world axis named by `direction`; any other value is an ArgumentException.
Vector3 GetWorldDirection(TransformDirection direction, const Transform& transform);

}  // namespace Utils
}  // namespace fs
