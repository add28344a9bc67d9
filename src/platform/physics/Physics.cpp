/*
 * Forwards each static call to the physics world of the current World, looked up anew every time
 * and created on first use, so even a getter can create one. Gravity and the query flags are
 * stored in that physics world: after a switch of the current World, the calls read and change the
 * other world's settings, and earlier ones do not carry over.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace fs {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().Raycast(ray, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().RaycastAll(ray, maxDistance, layerMask, triggers);
}

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics::SetGravity(Vector3 g) { PhysicsWorld::Current().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Current().queriesHitTriggers = hit; }
bool Physics::autoSyncTransforms() { return PhysicsWorld::Current().autoSyncTransforms; }
void Physics::SetAutoSyncTransforms(bool on) { PhysicsWorld::Current().autoSyncTransforms = on; }
void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }
void Physics::Simulate(float seconds) { PhysicsWorld::Current().Simulate(seconds); }

}  // namespace fs
