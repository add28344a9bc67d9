/*
 * Shortens the bolt's rearward travel while the safety is locked and otherwise leaves the limit to
 * BoltCarrier. Without a switch or a locked-position point, the base limit applies.
 */
#include "mechanics/AkBoltCarrier.h"

#include "mechanics/BoltCarrierFields.h"

namespace fs {

Vector3 AkBoltCarrier::currentMaxPosition() const {
  SafetySwitch* s = safetySwitch();
  if (!s || s->safetyMode != SafetySwitch::SafetyMode::LOCK || !maxHandlePointAtSafetyLocked) return BoltCarrier::currentMaxPosition();
  // The point's world position is converted to this transform's local space.
  return transform().InverseTransformPoint(maxHandlePointAtSafetyLocked->position());
}

void AkBoltCarrier::CheckData(std::vector<DataFault>& faults) const {
  BoltCarrier::CheckData(faults);
  if (!maxHandlePointAtSafetyLocked) faults.push_back({"maxHandlePointAtSafetyLocked", "the rear limit on safe is not set"});
}

FS_REGISTER_COMPONENT(AkBoltCarrier) {
  DescribeBoltCarrierFields(type);
  type.Field("maxHandlePointAtSafetyLocked", &AkBoltCarrier::maxHandlePointAtSafetyLocked);
}

}  // namespace fs
