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

 private:
  bool _shooted = false;
  Ref<Rigidbody> _rigid;
};

}  // namespace fs
