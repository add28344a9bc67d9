#include "mechanics/gun/AmericanRiffle.h"

namespace fs {

void AmericanRiffle::AddParts() {
  GunWithMagazine::AddParts();
  // After the magazine: the cover is arbitrated like the other parts, so a tap on it holds them.
  intractableGroup.Add(_bulletGate.Get());
}

void AmericanRiffle::OnInteractionStart(IInteractable* interactable) {
  GunWithMagazine::OnInteractionStart(interactable);
  if (interactable && interactable == _bulletGate.Get()) SetCurrentMode(Mode::OTHER);
}

void AmericanRiffle::OnInteractionEnd(IInteractable* interactable) {
  Gun::OnInteractionEnd(interactable);
  if (interactable && interactable == _bulletGate.Get()) SetCurrentMode(Mode::NONE);
}

void AmericanRiffle::CheckData(std::vector<DataFault>& faults) const {
  GunWithMagazine::CheckData(faults);
  if (!_bulletGate) faults.push_back({"_bulletGate", "the carbine's port cover is not set"});
}

}  // namespace fs
