// Where a collider or rigid body is registered: it joins the physics world of the world it is
// enabled in, and leaves it on disable or destruction, also when that world has gone first. A copy
// (a cloned component) is registered nowhere until it is enabled itself.
#pragma once

namespace fs {

class Collider;
class Collider2D;
class Rigidbody;
class World;

class PhysicsMembership {
 public:
  PhysicsMembership() = default;
  PhysicsMembership(const PhysicsMembership&) {}
  PhysicsMembership& operator=(const PhysicsMembership&) { return *this; }

  template <class Part>
  void Join(Part& part);
  template <class Part>
  void Leave(Part& part);

 private:
  World* _world = nullptr;
};

// Defined with the physics world, for these three parts.
extern template void PhysicsMembership::Join(Collider&);
extern template void PhysicsMembership::Leave(Collider&);
extern template void PhysicsMembership::Join(Collider2D&);
extern template void PhysicsMembership::Leave(Collider2D&);
extern template void PhysicsMembership::Join(Rigidbody&);
extern template void PhysicsMembership::Leave(Rigidbody&);

}  // namespace fs
