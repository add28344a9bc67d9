// Exact ray tests against the primitive shapes, in the shape's own frame (centred, unrotated).
// `d` is a unit direction; a ray starting inside a shape does not hit it. Internal to the library.
#pragma once

#include "platform/core/Vector.h"

namespace fs::detail {

struct ShapeHit {
  float t = 0;
  Vector3 normal;
};

bool RayBox(Vector3 o, Vector3 d, Vector3 half, float maxT, ShapeHit& hit);
bool RaySphere(Vector3 o, Vector3 d, float radius, float maxT, ShapeHit& hit);
// Capsule along `axis` (0 x, 1 y, 2 z): a segment of half length `halfSegment` swept by `radius`.
bool RayCapsule(Vector3 o, Vector3 d, float radius, float halfSegment, int axis, float maxT, ShapeHit& hit);

}  // namespace fs::detail
