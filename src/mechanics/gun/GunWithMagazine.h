// GunWithMagazine: a gun fed from a detachable magazine. Touching the magazine starts the reload:
// slid back home it ends it; dropped, the gun has a refilled magazine brought back and plays its
// reload clip.
#pragma once

#include "mechanics/MagazineHolder.h"
#include "mechanics/gun/Gun.h"

namespace fs {

class GunWithMagazine : public Gun {
  FS_COMPONENT(GunWithMagazine)

 public:
  GunWithMagazine() = default;
  GunWithMagazine(const GunWithMagazine&) = default;
  ~GunWithMagazine() override;

  MagazineHolder* magazineHolder() const { return dynamic_cast<MagazineHolder*>(_bulletProviderHolder.Get()); }
  // Pulls the magazine out with a scripted finger until it drops; touch comes back when the reload ends.
  void ReloadManually() override;

  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  void AddParts() override;
  void OnDeactivated() override;
  void OnInteractionStart(IInteractable* interactable) override;

 private:
  void SubscribeMagazine(bool on);
  void OnReturnReturned();
  void OnMagazineLeaved();
  bool _magazineSubscribed = false;
};

}  // namespace fs
