// The physics components as scene data names them.
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody.h"

namespace fs {

// Each string is the key scene data uses, bound to a member pointer, so a member can be renamed in
// C++ without touching data as long as its string stays.
FS_REGISTER_COMPONENT(BoxCollider) {
  type.Field("isTrigger", &BoxCollider::isTrigger).Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}
FS_REGISTER_COMPONENT(SphereCollider) {
  type.Field("isTrigger", &SphereCollider::isTrigger)
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
}
FS_REGISTER_COMPONENT(CapsuleCollider) {
  type.Field("isTrigger", &CapsuleCollider::isTrigger)
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}
FS_REGISTER_COMPONENT(Rigidbody) {
  // These strings are the spellings for the mode in data; a new enumerator needs its own pair here
  // before data can name it.
  type.Enum<CollisionDetectionMode>(
      {{"Discrete", CollisionDetectionMode::Discrete}, {"Continuous", CollisionDetectionMode::Continuous}});
  // Only configuration is listed. Velocity and spin stay out, so they come from SetVelocity,
  // SetAngularVelocity or the simulation.
  type.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
}
// The 2D colliders call their displacement "offset" where the 3D ones say "center", so keys can't
// be carried over unchanged between the two kinds.
FS_REGISTER_COMPONENT(BoxCollider2D) {
  type.Field("isTrigger", &BoxCollider2D::isTrigger).Field("offset", &BoxCollider2D::offset).Field("size", &BoxCollider2D::size);
}
FS_REGISTER_COMPONENT(CircleCollider2D) {
  type.Field("isTrigger", &CircleCollider2D::isTrigger)
      .Field("offset", &CircleCollider2D::offset)
      .Field("radius", &CircleCollider2D::radius);
}

}  // namespace fs
