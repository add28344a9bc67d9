// Bullet: a cartridge, or once fired its case. The head (the projectile) is hidden when it is fired,
// so a thrown live round and a thrown case look different.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"

namespace fs {

class Bullet : public Component {
  FS_COMPONENT(Bullet)

 public:
  Bullet() = default;
  Bullet(const Bullet& o) : Component(o), bulletHead(o.bulletHead), _shooted(o._shooted) {}

  Ref<SceneObject> bulletHead;

  bool shooted() const { return _shooted; }
  void SetShooted(bool shooted);
  // The rigid body on the same object, looked up on first use.
  Rigidbody* rigid();

  // Puts the cartridge under physics with this velocity and spin (it was carried by the action).
  void Throw(Vector3 velocity, Vector3 angularVelocity);
  bool thrown() const { return _thrown; }
  // Came to rest after its throw: it lies still as a plain collider and costs the simulation nothing.
  bool resting() const { return _resting; }

 protected:
  void FixedUpdate() override;

 private:
  bool _shooted = false;
  bool _thrown = false, _resting = false;
  float _stillFor = 0;
  Ref<Rigidbody> _rigid;
};

}  // namespace fs
