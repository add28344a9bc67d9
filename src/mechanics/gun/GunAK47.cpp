#include "mechanics/gun/GunAK47.h"

#include "mechanics/AkBoltCarrier.h"

namespace fs {

Routine GunAK47::InitMe() {
  // Before the base's set-up, which ends a frame later with touch handed out: from the first touch
  // on, the lever on safe stops the handle short.
  if (auto* ak = dynamic_cast<AkBoltCarrier*>(boltCarrier())) ak->SetSafetySwitch(_safetySwitchDetails.safetySwitch.Get());
  co_await GunWithMagazine::InitMe();
}

void GunAK47::TriggredToShoot() {
  // Held open after the last round: the hammer has nothing to strike, and the gun stays waiting
  // for the trigger to spring back.
  if (BoltCarrier* c = boltCarrier(); c && c->returnLocked) return;
  GunWithMagazine::TriggredToShoot();
}

void GunAK47::CheckData(std::vector<DataFault>& faults) const {
  GunWithMagazine::CheckData(faults);
  if (dynamic_cast<AkBoltCarrier*>(boltCarrier()) && !_safetySwitchDetails.safetySwitch)
    faults.push_back({"_safetySwitchDetails.safetySwitch", "the carrier's safe limit needs the selector, which is not set"});
}

}  // namespace fs
