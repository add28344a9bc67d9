// GunAK47: the assault rifle. Its carrier is told about the selector (on safe the lever stops the
// charging handle short), and a trigger pulled while the bolt is held open fires nothing.
#pragma once

#include "mechanics/gun/GunWithMagazine.h"

namespace fs {

class GunAK47 final : public GunWithMagazine {
  FS_COMPONENT(GunAK47)

 public:
  GunAK47() = default;
  GunAK47(const GunAK47&) = default;

  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  Routine InitMe() override;
  void TriggredToShoot() override;
};

}  // namespace fs
