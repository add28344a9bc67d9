// Physics2D: ray casts in the XY plane against the 2D colliders of the current World.
// A ray starting inside a collider hits it at its origin (distance 0, normal against the ray).
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics.h"

namespace fs {

class Transform;

struct RaycastHit2D {
  Ref<Collider2D> collider;
  Vector2 point;
  Vector2 normal;
  float distance = 0;

  Transform* transform() const;
};

class Physics2D {
 public:
  static std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance = Physics::Infinity,
                                             int layerMask = Physics::DefaultRaycastLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Physics::Infinity,
                                              int layerMask = Physics::DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace fs
