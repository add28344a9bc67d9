// Small geometry helpers of the mechanism parts: the segment clamp every sliding part goes through,
// and the unwrapping of Euler angles read back in 0...360 around a part's own range.
#pragma once

#include <optional>

#include "platform/core/Vector.h"

namespace fs {
class AudioClip;
}

namespace fs::Utils {

// `current` if it lies on the segment [first, second] (within `toleranceDegrees` of its line), the
// nearer end if it lies on the line beyond one end, none if it is off the line. A point on an end is
// kept as it is.
std::optional<Vector3> VecClamp(Vector3 current, Vector3 first, Vector3 second, float toleranceDegrees);

// The angle shifted by whole turns to lie in [min(a, b), max(a, b)], or nearest to it: a rest angle of
// 0 reads back as 359.99 and must not count as a full pull.
float UnwrapAngle(float degrees, float a, float b);

// Plays a clip once at the main camera (at the origin without one); nothing for a missing clip.
void PlaySound(const AudioClip* clip, float pitch = 1.0f);

}  // namespace fs::Utils
