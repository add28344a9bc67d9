/*
 * Carries a cartridge from the action into physics: Throw switches on colliders and body, and
 * FixedUpdate switches them off again once it has come to rest.
 */
#include "mechanics/Bullet.h"

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace fs {

void Bullet::SetShooted(bool shooted) {
  _shooted = shooted;
  if (SceneObject* head = bulletHead.Get()) head->SetActive(!shooted);
}

Rigidbody* Bullet::rigid() {
  if (!_rigid) _rigid = GetComponent<Rigidbody>();
  return _rigid.Get();
}

void Bullet::Throw(Vector3 velocity, Vector3 angularVelocity) {
  for (Collider* c : sceneObject().GetComponents<Collider>()) c->SetEnabled(true);
  _thrown = true;
  Rigidbody* body = rigid();
  // Without a rigid body the colliders stay on and it counts as thrown, but it gets no velocity.
  if (!body) return;
  body->SetEnabled(true);
  body->isKinematic = false;
  body->SetVelocity(velocity);
  body->SetAngularVelocity(angularVelocity);
}

void Bullet::FixedUpdate() {
  if (!_thrown || _resting) return;
  Rigidbody* body = rigid();
  if (!body) return;
  // Still for a moment: lying on the floor (or wherever it landed).
  bool still = body->velocity().sqrMagnitude() < 0.02f * 0.02f && body->angularVelocity().sqrMagnitude() < 0.5f * 0.5f;
  // Any movement restarts the count, so a brief stop at the top of a bounce is not taken for rest.
  // Steps of 0.02 s need 13 in a row.
  _stillFor = still ? _stillFor + Time::fixedDeltaTime() : 0;
  if (_stillFor >= 0.25f) {
    _resting = true;
    body->SetEnabled(false);
    for (Collider* c : sceneObject().GetComponents<Collider>()) c->SetEnabled(false);
  }
}

FS_REGISTER_COMPONENT(Bullet) { type.Field("bulletHead", &Bullet::bulletHead); }

}  // namespace fs
