#include "mechanics/gun/ShotGun.h"

#include "mechanics/gun/ManualOperations.h"

namespace fs {

void ShotGun::AutoInteractionProviderForLoad::Start(ManualOperation& op) { op.finger.Tap(boltCarrier->touchableGO()); }

bool ShotGun::CanLoad() const {
  ShotGunBoltCarrier* c = shotGunBoltCarrier();
  return GunWithoutMagazine::CanLoad() && c && c->normalized() < 0.1f;
}

bool ShotGun::AbleToReload() const {
  ShotGunBoltCarrier* c = shotGunBoltCarrier();
  return GunWithoutMagazine::AbleToReload() && (!c || c->_automatic || !c->isHandleInMax);
}

void ShotGun::ReloadManually() {
  // Only when the button would be on: a reload in the middle of another sequence would take its mode.
  if (AbleToReload()) Reload(nullptr);
}

void ShotGun::LoadManually() {
  ShotGunBoltCarrier* c = shotGunBoltCarrier();
  if (!c || c->_automatic) {
    GunWithoutMagazine::LoadManually();
    return;
  }
  auto op = std::make_shared<ManualOperation>();
  if (!ManualOperations::Take(*op, c)) return;
  // Already back: the one tap that sends it forward is the whole cycle.
  if (c->isHandleInMax) {
    TapForward(op);
    return;
  }
  ManualSteps back;
  back.progress = [c] { return c->normalized(); };
  back.arrived = [c] { return c->isHandleInMax && c->currentState() == BoltCarrier::State::NONE; };
  back.step = [] {};  // the pump travels by itself after the tap
  back.onArrived = [this, op] {
    ManualOperations::Wait(*this, op, 0.1f, [this, op] { TapForward(op); });
  };
  back.onGaveUp = [this, c] { ManualOperations::EndLoadingIfStill(*this, *c); };
  AutoInteractionProviderForLoad(*c).Start(*op);
  ManualOperations::Run(*this, op, std::move(back));
}

void ShotGun::TapForward(const std::shared_ptr<ManualOperation>& op) {
  ShotGunBoltCarrier* c = shotGunBoltCarrier();
  if (c) {
    // A fresh finger for the second tap, as a second press would be; touch comes back at once.
    auto second = std::make_shared<ManualOperation>();
    if (ManualOperations::Take(*second, c)) {
      AutoInteractionProviderForLoad(*c).Start(*second);
      ManualOperations::GiveBack(*this, second);
    }
  }
  ManualOperations::GiveBack(*this, op);
}

void ShotGun::CheckData(std::vector<DataFault>& faults) const {
  GunWithoutMagazine::CheckData(faults);
  if (boltCarrier() && !shotGunBoltCarrier())
    faults.push_back({"_boltCarrierDetails.boltCarrier", "a pump shotgun needs a ShotGunBoltCarrier"});
}

}  // namespace fs
