// ShotGun: the pump shotgun. An internal tube is loaded a shell at a time (ReloadManually); the load
// button racks the pump with two taps: back (throwing out what is in the chamber, taking the next
// shell off the tube) and forward (chambering it).
#pragma once

#include <memory>

#include "mechanics/ShotGunBoltCarrier.h"
#include "mechanics/gun/GunWithoutMagazine.h"

namespace fs {

class ShotGun : public GunWithoutMagazine {
  FS_COMPONENT(ShotGun)

 public:
  ShotGun() = default;
  ShotGun(const ShotGun&) = default;

  // One tap on the pump, by a scripted finger.
  class AutoInteractionProviderForLoad {
   public:
    explicit AutoInteractionProviderForLoad(ShotGunBoltCarrier& boltCarrier) : boltCarrier(&boltCarrier) {}
    ShotGunBoltCarrier* boltCarrier;
    void Start(ManualOperation& op);
  };

  // The bolt carrier as the pump's, or nullptr.
  ShotGunBoltCarrier* shotGunBoltCarrier() const { return dynamic_cast<ShotGunBoltCarrier*>(boltCarrier()); }

  bool CanLoad() const override;           // and the fore-end forward (under 0.1 of its travel back)
  bool AbleToReload() const override;      // and the fore-end not held at the rear
  void ReloadManually() override;          // a shell into the tube, with the reload clip and its sound
  void LoadManually() override;            // two taps: back, then forward 0.1 s after it arrived

  void CheckData(std::vector<DataFault>& faults) const override;

 private:
  void TapForward(const std::shared_ptr<ManualOperation>& op);
};

}  // namespace fs
