// Plane: the points p with dot(normal, p) + distance = 0; the normal is unit length.
#pragma once

#include "platform/core/Ray.h"

namespace fs {

struct Plane {
  Vector3 normal = Vector3::up();
  float distance = 0;

  Plane() = default;
  Plane(Vector3 inNormal, Vector3 inPoint);
  Plane(Vector3 inNormal, float d);

  // Signed: positive on the side the normal points to.
  float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
  bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
  Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }

  // Distance along the ray to the plane in `enter`. False when the ray is parallel (enter 0) or the
  // plane lies behind the origin (enter negative, the distance backwards).
  bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace fs
