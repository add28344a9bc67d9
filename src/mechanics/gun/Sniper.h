// Sniper: the bolt-action rifle. Its load button runs the whole hand cycle with a scripted finger:
// lift the handle, draw the bolt (throwing out what is in the chamber), push it home (chambering the
// next round) and turn the handle down, which locks it so the rifle can fire.
#pragma once

#include <functional>
#include <memory>

#include "mechanics/SniperBoltCarrier.h"
#include "mechanics/gun/GunWithMagazine.h"

namespace fs {

class Sniper : public GunWithMagazine {
  FS_COMPONENT(Sniper)

 public:
  Sniper() = default;
  Sniper(const Sniper&) = default;

  // The bolt-action cycle as a script of stages for a scripted finger on the carrier.
  class AutoInteractionProviderForLoad {
   public:
    explicit AutoInteractionProviderForLoad(SniperBoltCarrier& carrier) : carrier(&carrier) {}
    SniperBoltCarrier* carrier;
    // Runs the stages on `gun`'s operation `op` (its finger already installed), then onFinished.
    void Start(Gun& gun, const std::shared_ptr<ManualOperation>& op, std::function<void()> onFinished, float speed = 2);
  };

  SniperBoltCarrier* sniperBoltCarrier() const { return dynamic_cast<SniperBoltCarrier*>(boltCarrier()); }
  // Lift, draw, push, turn down; touch comes back when the handle is down (or a stage got nowhere).
  void LoadManually() override;

  void CheckData(std::vector<DataFault>& faults) const override;
};

}  // namespace fs
