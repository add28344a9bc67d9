// ShotGunBoltCarrier: a pump action worked by taps. One tap sends the fore-end back (throwing out what
// is in the chamber and taking the next shell), the next sends it forward (chambering it).
#pragma once

#include "mechanics/BoltCarrier.h"

namespace fs {

class ShotGunBoltCarrier final : public BoltCarrier {
  FS_COMPONENT(ShotGunBoltCarrier)

 public:
  ShotGunBoltCarrier() = default;
  ShotGunBoltCarrier(const ShotGunBoltCarrier&) = default;

  bool _automatic = false;  // behave exactly as the base carrier

  bool isHandleInMax = false;  // the fore-end is held at the rear
  bool consumeInput = false;

  bool loaded() const override;
  void OnDetectLinearMove(Vector3 delta) override;

 protected:
  void OnDetectorInteractionStart(IInteractable* interactable) override;
  void OnDetectorInteractionEnd(IInteractable* interactable) override;
};

}  // namespace fs
