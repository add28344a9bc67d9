/*
 * Wires separate gun parts together through their events, so that they work as one mechanism
 * without a gun. Start gives the bolt its speed and its round supply, subscribes to the parts, and
 * falls back on the scene's pointer if no source was connected. From then on the handlers do the
 * work: a trigger activation leads to Fire, a finished bolt move may fire again, and a departing
 * magazine cuts the feed until its reload callback restores it. Fire is the one place where the
 * shot count changes.
 */
#include "mechanics/rig/MechanismRig.h"

#include "mechanics/AkBoltCarrier.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

// Subscriptions are made in Start, so a rig that never started has nothing to take back. Each part
// is looked up again and skipped if it is no longer there.
MechanismRig::~MechanismRig() {
  if (!_subscribed) return;
  if (MagazineHolder* m = magazineHolder.Get()) m->OnMagazineLeaved.Remove(this, &MechanismRig::OnMagazineLeaved);
  if (BoltCarrier* c = boltCarrier.Get()) {
    c->OnBoltMoveStart.Remove(this, &MechanismRig::OnBoltMoveStart);
    c->OnBoltMoveEnd.Remove(this, &MechanismRig::OnBoltMoveEnd);
  }
  if (TriggerHolder* t = trigger.Get()) t->OnTriggerActivated.Remove(this, &MechanismRig::OnTriggerActivated);
}

// The magazine holder wins when both holders are set; the plain one is used only without it.
BulletProviderHolder* MechanismRig::holder() const {
  if (MagazineHolder* m = magazineHolder.Get()) return m;
  return bulletProviderHolder.Get();
}

// Lists the parts that are present and enabled at the moment of the call. A part enabled later
// gets the source only when Connect runs again.
std::vector<IInteractable*> MechanismRig::parts() const {
  std::vector<IInteractable*> out;
  if (auto* p = boltCarrier.Get(); p && p->enabled()) out.push_back(p);
  if (auto* p = magazineHolder.Get(); p && p->enabled()) out.push_back(p);
  if (auto* p = trigger.Get(); p && p->enabled()) out.push_back(p);
  if (auto* p = safetySwitch.Get(); p && p->enabled()) out.push_back(p);
  if (auto* p = bulletGate.Get(); p && p->enabled()) out.push_back(p);
  for (auto& h : handles)
    if (auto* p = h.Get(); p && p->enabled()) out.push_back(p);
  return out;
}

void MechanismRig::Start() {
  if (BoltCarrier* c = boltCarrier.Get()) {
    c->SetSpeedFactor(shootingSpeedFactor);
    if (BulletProviderHolder* h = holder()) c->bulletProvider = h->bulletProvider();
    // Only this kind of carrier is told about the selector, hence the cast.
    if (auto* ak = dynamic_cast<AkBoltCarrier*>(c)) ak->SetSafetySwitch(safetySwitch.Get());
  }
  // Subscribed once for the rig's life, however often its parts are touched.
  if (!_subscribed) {
    _subscribed = true;
    if (MagazineHolder* m = magazineHolder.Get()) m->OnMagazineLeaved.Add(this, &MechanismRig::OnMagazineLeaved);
    if (BoltCarrier* c = boltCarrier.Get()) {
      c->OnBoltMoveStart.Add(this, &MechanismRig::OnBoltMoveStart);
      c->OnBoltMoveEnd.Add(this, &MechanismRig::OnBoltMoveEnd);
    }
    if (TriggerHolder* t = trigger.Get()) t->OnTriggerActivated.Add(this, &MechanismRig::OnTriggerActivated);
  }
  // A source connected before Start is kept, so a scripted one is not replaced by the scene's
  // pointer.
  if (!_source && pointerSource) Connect(pointerSource.Get());
}

// Passing nullptr takes the source away from the parts and switches their touch off.
void MechanismRig::Connect(IInteractionProvider* source) {
  _source = source;
  for (IInteractable* p : parts()) {
    p->SetInteractionProvider(source);
    p->SetEnableInteraction(source != nullptr);
  }
}

void MechanismRig::Fire() {
  SafetySwitch* s = safetySwitch.Get();
  if (s && s->safetyMode == SafetySwitch::SafetyMode::LOCK) return;  // the trigger moves, nothing fires
  // The count rises only if the carrier gave up a round, so firing on an empty chamber leaves it
  // unchanged.
  if (BoltCarrier* c = boltCarrier.Get(); c && c->TakeBulletToShoot()) ++_shots;
}

void MechanismRig::OnTriggerActivated() { Fire(); }

void MechanismRig::OnMagazineLeaved() {
  MagazineHolder* m = magazineHolder.Get();
  if (BoltCarrier* c = boltCarrier.Get()) c->bulletProvider = nullptr;  // nothing feeds while it is away
  // The callback looks both parts up afresh, as either may have gone by the time the reload is
  // done.
  m->ReloadMagazine([this] {
    MagazineHolder* m = magazineHolder.Get();
    if (BoltCarrier* c = boltCarrier.Get(); c && m) c->bulletProvider = m->bulletProvider();
    // The holder leaves its touch off after a drop; the gun would switch it back on in its rest mode.
    if (m && _source) m->SetEnableInteraction(true);
  });
}

void MechanismRig::OnBoltMoveStart() {
  if (BulletGate* g = bulletGate.Get(); g && !g->open()) g->SetOpen(true);
}

void MechanismRig::OnBoltMoveEnd() {
  // Automatic fire: the trigger still held past its firing point on CONTINUES fires again once cycled.
  SafetySwitch* s = safetySwitch.Get();
  TriggerHolder* t = trigger.Get();
  // A rig without a selector never repeats here, although Fire itself lets it shoot, since that
  // refuses only on LOCK.
  if (s && t && s->safetyMode == SafetySwitch::SafetyMode::CONTINUES && t->TriggerActivated()) Fire();
}

void MechanismRig::CheckData(std::vector<DataFault>& faults) const {
  // Written as a negated comparison so that NaN is reported along with zero and negative factors.
  if (!(shootingSpeedFactor > 0)) faults.push_back({"shootingSpeedFactor", "the action's speed factor must be above 0"});
}

FS_REGISTER_COMPONENT(MechanismRig) {
  type.Field("boltCarrier", &MechanismRig::boltCarrier)
      .Field("magazineHolder", &MechanismRig::magazineHolder)
      .Field("bulletProviderHolder", &MechanismRig::bulletProviderHolder)
      .Field("trigger", &MechanismRig::trigger)
      .Field("safetySwitch", &MechanismRig::safetySwitch)
      .Field("bulletGate", &MechanismRig::bulletGate)
      .Field("handles", &MechanismRig::handles)
      .Field("pointerSource", &MechanismRig::pointerSource)
      .Field("shootingSpeedFactor", &MechanismRig::shootingSpeedFactor);
  type.Operation("Fire", &MechanismRig::Fire);
}

}  // namespace fs
