/*
 * Turns collider settings into plain shape descriptions and finds the body a collider moves with;
 * the physics world compares fresh descriptions with those it last built from, so a shape field
 * left out here would change without effect.
 */
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace fs {

Rigidbody* Collider::attachedRigidbody() const {
  // Walks from the object itself up to the root on each call, so reparenting and disabling count
  // at once. A disabled Rigidbody is passed over in favour of one further up.
  for (const SceneObject* o = &sceneObject(); o; o = o->parent())
    for (auto* rb : o->GetComponents<Rigidbody>())
      if (rb->enabled()) return rb;
  return nullptr;
}

detail::ShapeDesc BoxCollider::Describe() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeKind::Box;
  d.center = center;
  d.size = size;
  d.isTrigger = isTrigger;
  return d;
}

detail::ShapeDesc SphereCollider::Describe() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeKind::Sphere;
  d.center = center;
  d.radius = radius;
  d.isTrigger = isTrigger;
  return d;
}

detail::ShapeDesc CapsuleCollider::Describe() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeKind::Capsule;
  d.center = center;
  d.radius = radius;
  d.height = height;
  d.direction = direction;
  d.isTrigger = isTrigger;
  return d;
}

// ---- Physics ----

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

}  // namespace fs
