/*
 * Flips a cover between two local rotations each time a drag that began on its touchable object
 * ends. While interaction is enabled it listens for drag starts; an accepted start adds the end
 * listener, and the end removes it again and calls SetOpen. Listeners are added and removed only
 * while the provider's lifetime watch has not expired.
 */
#include "mechanics/BulletGate.h"

#include "mechanics/MechanismTrace.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

BulletGate::~BulletGate() { Subscribe(false); }

void BulletGate::Awake() { SetOpen(false); }

void BulletGate::SetOpen(bool open) {
  // _open starts empty, which equals neither true nor false, so the SetOpen(false) from Awake
  // still poses the cover.
  if (_open == open) return;
  _open = open;
  if (Transform* g = gateHandle.Get()) g->SetLocalEulerAngles(openAndCloseEulerAngle[open ? 0 : 1]);
  MechanismTrace::Record(*this, "gate", open ? "open" : "closed");
}

void BulletGate::Subscribe(bool on) {
  if (!_interactionProvider || _providerAlive.expired()) return;
  if (on)
    _interactionProvider->OnDragStart.Add(this, &BulletGate::OnDragStart);
  else
    _interactionProvider->OnDragStart.Remove(this, &BulletGate::OnDragStart);
}

void BulletGate::SetInteractionProvider(IInteractionProvider* provider) {
  // Must run before the pointer is replaced, or the old provider would keep this listener.
  if (_enableInteraction) Subscribe(false);
  _interactionProvider = provider;
  _providerAlive = provider ? provider->providerLifetime.watch() : std::weak_ptr<const int>{};
  if (_enableInteraction) Subscribe(true);
}

void BulletGate::SetEnableInteraction(bool enable) {
  if (enable == _enableInteraction) return;
  _enableInteraction = enable;
  Subscribe(enable);
}

void BulletGate::OnDragStart(SceneObject* touched) {
  if (_touched || !touched || touched != touchableGO.Get()) return;
  _touched = true;
  OnInteractionStart.Invoke(this);
  if (!_providerAlive.expired()) _interactionProvider->OnDragEnd.Add(this, &BulletGate::OnDragEnd);
}

void BulletGate::OnDragEnd(Vector2) {
  _touched = false;
  if (!_providerAlive.expired()) _interactionProvider->OnDragEnd.Remove(this, &BulletGate::OnDragEnd);
  SetOpen(!open());
  OnInteractionEnd.Invoke(this);
}

FS_REGISTER_COMPONENT(BulletGate) {
  type.Field("gateHandle", &BulletGate::gateHandle)
      .Field("openAndCloseEulerAngle", &BulletGate::openAndCloseEulerAngle)
      .Field("touchableGO", &BulletGate::touchableGO);
}

}  // namespace fs
