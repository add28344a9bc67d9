// PhysicsWorld: the simulation and query structures of one World. Made on first use, stepped by
// the World's fixed-step loop, and gone with the World (it lives in the World's fixed-step hook).
// Bullet stays behind the Impl.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/Physics2D.h"

namespace fs {

class World;
class Collider;
class Collider2D;
class Rigidbody;

class PhysicsWorld {
 public:
  static PhysicsWorld& Of(World& world);       // made and hooked on first use
  static PhysicsWorld* Find(const World* world);  // nullptr when none was made or it is gone
  static PhysicsWorld& Current();              // of World::Current()
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One step: transforms into bodies, simulate, simulated bodies back into their transforms.
  void Simulate(float seconds);
  void SyncTransforms();

  Vector3 gravity() const;
  void SetGravity(Vector3 g);
  bool queriesHitTriggers = false;
  bool autoSyncTransforms = false;

  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
  std::optional<RaycastHit2D> Raycast2D(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                        QueryTriggerInteraction triggers);
  std::vector<RaycastHit2D> Raycast2DAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                         QueryTriggerInteraction triggers);

  // ---- used by the components ----
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  void Add(Collider2D& c);
  void Remove(Collider2D& c);
  size_t bodyCount() const;  // objects with colliders or a rigid body

  struct Impl;

 private:
  explicit PhysicsWorld(World& world);
  std::unique_ptr<Impl> _impl;
};

}  // namespace fs
