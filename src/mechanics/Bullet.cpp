#include "mechanics/Bullet.h"

#include "platform/data/TypeRegistry.h"

namespace fs {

void Bullet::SetShooted(bool shooted) {
  _shooted = shooted;
  if (SceneObject* head = bulletHead.Get()) head->SetActive(!shooted);
}

Rigidbody* Bullet::rigid() {
  if (!_rigid) _rigid = GetComponent<Rigidbody>();
  return _rigid.Get();
}

FS_REGISTER_COMPONENT(Bullet) { type.Field("bulletHead", &Bullet::bulletHead); }

}  // namespace fs
