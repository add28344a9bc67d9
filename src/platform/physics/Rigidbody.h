// Rigidbody: puts its object under the physics simulation. Simulated bodies drive their Transform
// after every fixed step; kinematic ones (isKinematic) follow it and push others. The object's
// colliders make up its shape; without any it is a point mass that collides with nothing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/physics/PhysicsMembership.h"

namespace fs {


namespace detail {
struct BodyRecord;
}

enum class ForceMode {
  Force,          // mass · distance / time², applied over the next step
  Acceleration,   // distance / time², over the next step, mass ignored
  Impulse,        // mass · distance / time, at once
  VelocityChange  // distance / time, at once, mass ignored
};

enum class CollisionDetectionMode {
  Discrete,   // contacts at the step's end poses: cheap, fine for anything that moves less than its size per step
  Continuous  // swept between steps: small fast bodies do not pass through thin walls
};

class Rigidbody final : public Component {
  FS_COMPONENT(Rigidbody)
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override { _physics.Leave(*this); }

  // Configured; changes take effect at the next fixed step.
  float mass = 1.0f;
  float drag = 0.0f;          // velocity decays as exp(-drag · t)
  float angularDrag = 0.05f;  // same for the spin
  bool useGravity = true;
  bool isKinematic = false;   // follows its Transform instead of being simulated
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second about the world axes
  void SetAngularVelocity(Vector3 w);
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  bool IsSleeping() const;
  void WakeUp();

 protected:
  void OnEnable() override { _physics.Join(*this); }
  void OnDisable() override { _physics.Leave(*this); }

 private:
  friend struct detail::BodyRecord;
  friend class PhysicsWorld;
  detail::BodyRecord* _record = nullptr;
  PhysicsMembership _physics;
  // Kept while the body is outside a physics world, handed to it on entry.
  Vector3 _velocity, _angularVelocity;
};

}  // namespace fs
