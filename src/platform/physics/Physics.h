// Physics: ray casts against the colliders of the current World, and its simulation settings.
// Layer masks: bit i stands for layer i (513 = layers 0 and 9).
// Queries see the colliders as synced at the frame's first physics step or query; call
// SyncTransforms after moving colliders when a query in the same frame must see the move.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ray.h"
#include "platform/physics/Collider.h"

namespace fs {

class Transform;
class Rigidbody;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Ref<Collider> collider;
  Vector3 point;
  Vector3 normal;
  float distance = 0;

  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr int AllLayers = -1;
  static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Nearest hit along the ray within maxDistance; a ray starting inside a collider does not hit it.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity,
                                           int layerMask = DefaultRaycastLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                           int layerMask = DefaultRaycastLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Raycast(Ray(origin, direction), maxDistance, layerMask, triggers);
  }
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static Vector3 gravity();
  static void SetGravity(Vector3 g);
  static bool queriesHitTriggers();  // what UseGlobal means; off by default
  static void SetQueriesHitTriggers(bool hit);
  static bool autoSyncTransforms();  // sync before every query (exact, slower)
  static void SetAutoSyncTransforms(bool on);
  static void SyncTransforms();
  // Runs one step of the current World's simulation; the fixed-step loop does this by itself.
  static void Simulate(float seconds);

  static bool LayerInMask(int layer, int layerMask) {
    return ((static_cast<unsigned>(layerMask) >> static_cast<unsigned>(layer)) & 1u) != 0;
  }
};

}  // namespace fs
