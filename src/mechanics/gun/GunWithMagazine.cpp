/*
 * Turns a touch on the magazine holder into a reload with two possible endings. OnInteractionStart
 * sets RELOADING and subscribes to the holder's return and leave events, and whichever fires first
 * drops both subscriptions. A return only resets the mode, while a leave cuts the feed and passes
 * ReloadAnimation to the holder as the callback of its own reload.
 */
#include "mechanics/gun/GunWithMagazine.h"

namespace fs {

GunWithMagazine::~GunWithMagazine() { SubscribeMagazine(false); }

void GunWithMagazine::AddParts() {
  Gun::AddParts();
  intractableGroup.Add(magazineHolder());
}

void GunWithMagazine::OnDeactivated() {
  SubscribeMagazine(false);
  Gun::OnDeactivated();
}

// Acts only when the state changes, so a second grab adds no duplicate handlers and a repeated
// removal does nothing.
void GunWithMagazine::SubscribeMagazine(bool on) {
  MagazineHolder* m = magazineHolder();
  if (!m || on == _magazineSubscribed) return;
  _magazineSubscribed = on;
  if (on) {
    m->OnReturnReturned.Add(this, &GunWithMagazine::OnReturnReturned);
    m->OnMagazineLeaved.Add(this, &GunWithMagazine::OnMagazineLeaved);
  } else {
    m->OnReturnReturned.Remove(this, &GunWithMagazine::OnReturnReturned);
    m->OnMagazineLeaved.Remove(this, &GunWithMagazine::OnMagazineLeaved);
  }
}

void GunWithMagazine::OnInteractionStart(IInteractable* interactable) {
  Gun::OnInteractionStart(interactable);
  MagazineHolder* m = magazineHolder();
  if (!m || interactable != m) return;
  SetCurrentMode(Mode::RELOADING);
  intractableGroup.SetInteractable(false, {interactable});
  // Once per touch, however often the magazine is grabbed again during its slide back.
  SubscribeMagazine(true);
}

void GunWithMagazine::OnReturnReturned() {
  SubscribeMagazine(false);
  SetCurrentMode(Mode::NONE);
}

void GunWithMagazine::OnMagazineLeaved() {
  SubscribeMagazine(false);
  if (BoltCarrier* c = boltCarrier()) c->bulletProvider = nullptr;  // nothing feeds while it is away
  if (MagazineHolder* m = magazineHolder()) m->ReloadMagazine([this] { ReloadAnimation(); });
}

void GunWithMagazine::CheckData(std::vector<DataFault>& faults) const {
  Gun::CheckData(faults);
  // The cast gives null for an empty reference too; testing the reference first limits this fault
  // to a holder of the wrong type.
  if (_bulletProviderHolder && !magazineHolder())
    faults.push_back({"_bulletProviderHolder", "a gun with a magazine needs a magazine holder here"});
}

}  // namespace fs
