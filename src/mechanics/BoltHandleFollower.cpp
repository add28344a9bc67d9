/*
 * Subscribes to the carrier's handle event while enabled and copies the target's world position at
 * each call.
 */
#include "mechanics/BoltHandleFollower.h"

#include "platform/data/TypeRegistry.h"

namespace fs {

void BoltHandleFollower::OnEnable() {
  if (BoltCarrier* c = boltCarrier.Get()) {
    c->OnBoltHandleMoved.Add(this, &BoltHandleFollower::Follow);
    _subscribed = c;
  }
}

// Unsubscribes from the remembered carrier, as the boltCarrier field may have changed since, then
// places the part one last time.
void BoltHandleFollower::OnDisable() {
  if (BoltCarrier* c = _subscribed.Get()) c->OnBoltHandleMoved.Remove(this, &BoltHandleFollower::Follow);
  _subscribed = nullptr;
  Follow(0);
}

void BoltHandleFollower::Follow(float) {
  if (Transform* t = targetTransform.Get()) transform().SetPosition(t->position());
}

FS_REGISTER_COMPONENT(BoltHandleFollower) {
  type.Field("targetTransform", &BoltHandleFollower::targetTransform).Field("boltCarrier", &BoltHandleFollower::boltCarrier);
}

}  // namespace fs
