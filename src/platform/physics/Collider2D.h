// Flat colliders in the XY plane (box, circle) for the side-on mode's ray casts. They follow their
// Transform's position, rotation about Z and scale; the object's layer is their layer.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/physics/PhysicsMembership.h"

namespace fs {

class Collider2D : public Component {
 public:
  ~Collider2D() override { _physics.Leave(*this); }

  bool isTrigger = false;
  Vector2 offset;  // in the object's local space

 protected:
  Collider2D() = default;
  Collider2D(const Collider2D& other) = default;
  void OnEnable() override { _physics.Join(*this); }
  void OnDisable() override { _physics.Leave(*this); }

 private:
  PhysicsMembership _physics;
};

class BoxCollider2D final : public Collider2D {
  FS_COMPONENT(BoxCollider2D)
 public:
  BoxCollider2D() = default;
  BoxCollider2D(const BoxCollider2D&) = default;
  Vector2 size = Vector2::one();
};

class CircleCollider2D final : public Collider2D {
  FS_COMPONENT(CircleCollider2D)
 public:
  CircleCollider2D() = default;
  CircleCollider2D(const CircleCollider2D&) = default;
  float radius = 0.5f;  // scaled by the larger of the X and Y scales
};

}  // namespace fs
