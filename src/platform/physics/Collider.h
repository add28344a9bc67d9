// Collider and its shapes (box, sphere, capsule). The colliders of an object with a Rigidbody and
// of its children (down to the next Rigidbody) form one compound body; colliders without a
// Rigidbody above are static. The object's layer is the layer every ray cast mask is tested against. Shape fields may be
// changed at run time: the physics world picks the change up at its next sync.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/physics/PhysicsMembership.h"

namespace fs {

class Rigidbody;

namespace detail {
enum class ShapeKind { Box, Sphere, Capsule };
// A collider's configured shape in the object's unscaled local space.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vector3 center;
  Vector3 size;      // box
  float radius = 0;  // sphere, capsule
  float height = 0;  // capsule, end to end
  int direction = 1; // capsule axis: 0 x, 1 y, 2 z
  bool isTrigger = false;
  friend bool operator==(const ShapeDesc& a, const ShapeDesc& b) {
    return a.kind == b.kind && a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
           a.size.x == b.size.x && a.size.y == b.size.y && a.size.z == b.size.z && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction && a.isTrigger == b.isTrigger;
  }
};
}  // namespace detail

class Collider : public Component {
 public:
  ~Collider() override { _physics.Leave(*this); }

  bool isTrigger = false;  // not solid; ray casts skip it unless they ask for triggers
  Vector3 center;          // in the object's local space

  // The enabled rigid body on this object or the nearest one above it: the body it moves with.
  Rigidbody* attachedRigidbody() const;
  virtual detail::ShapeDesc Describe() const = 0;

 protected:
  Collider() = default;
  Collider(const Collider& other) = default;
  void OnEnable() override { _physics.Join(*this); }
  void OnDisable() override { _physics.Leave(*this); }

 private:
  PhysicsMembership _physics;
};

class BoxCollider final : public Collider {
  FS_COMPONENT(BoxCollider)
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;
  Vector3 size = Vector3::one();
  detail::ShapeDesc Describe() const override;
};

class SphereCollider final : public Collider {
  FS_COMPONENT(SphereCollider)
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider&) = default;
  float radius = 0.5f;
  detail::ShapeDesc Describe() const override;
};

class CapsuleCollider final : public Collider {
  FS_COMPONENT(CapsuleCollider)
 public:
  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider&) = default;
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis: 0 x, 1 y, 2 z
  detail::ShapeDesc Describe() const override;
};

}  // namespace fs
