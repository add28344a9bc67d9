// AkBoltCarrier: on safe, the selector lever stops the handle short of the full rear point.
#pragma once

#include "mechanics/BoltCarrier.h"
#include "mechanics/SafetySwitch.h"

namespace fs {

class AkBoltCarrier final : public BoltCarrier {
  FS_COMPONENT(AkBoltCarrier)

 public:
  AkBoltCarrier() = default;
  AkBoltCarrier(const AkBoltCarrier&) = default;

  Ref<Transform> maxHandlePointAtSafetyLocked;  // the rear limit on safe

  SafetySwitch* safetySwitch() const { return _safetySwitch.Get(); }
  void SetSafetySwitch(SafetySwitch* s) { _safetySwitch = s; }

  Vector3 currentMaxPosition() const override;
  void CheckData(std::vector<DataFault>& faults) const override;

 private:
  Ref<SafetySwitch> _safetySwitch;
};

}  // namespace fs
