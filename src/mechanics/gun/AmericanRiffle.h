// AmericanRiffle: the carbine. Its spring-loaded port cover (`_bulletGate`) is one of the touched
// parts: the gun opens it whenever the bolt moves, and only a tap closes it. The charging handle
// works the bolt whatever the selector says.
#pragma once

#include "mechanics/gun/GunWithMagazine.h"

namespace fs {

class AmericanRiffle final : public GunWithMagazine {
  FS_COMPONENT(AmericanRiffle)

 public:
  AmericanRiffle() = default;
  AmericanRiffle(const AmericanRiffle&) = default;

  bool CanLoad() const override { return _currentMode == Mode::NONE; }
  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  void AddParts() override;
  void OnInteractionStart(IInteractable* interactable) override;
  void OnInteractionEnd(IInteractable* interactable) override;
};

}  // namespace fs
