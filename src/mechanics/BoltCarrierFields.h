// The configured fields of BoltCarrier, listed once for it and each of its kinds (a registered
// type lists its base classes' fields itself).
#pragma once

#include "mechanics/BoltCarrier.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

template <class T>
void DescribeBoltCarrierFields(TypeBuilder<T>& type) {
  using C = BoltCarrier;
  type.Field("_boltHandle", &C::_boltHandle)
      .Field("_minPoint", &C::_minPoint)
      .Field("_maxPoint", &C::_maxPoint)
      .Field("throwToPoints", &C::throwToPoints)
      .Field("throwMinAndMaxSpeed", &C::throwMinAndMaxSpeed)
      .Field("autoHandleMoveRate", &C::autoHandleMoveRate)
      .Field("bulletAngSpeed", &C::bulletAngSpeed)
      .Field("minExitNormalized", &C::minExitNormalized)
      .Field("_returnDetails", &C::_returnDetails)
      .Field("bulletTemplate", &C::bulletTemplate)
      .Field("bullet_scale", &C::bullet_scale)
      .Field("loadBulletDetails", &C::loadBulletDetails)
      .Field("_autoLoadBullet", &C::_autoLoadBullet)
      .Field("moveDirection", &C::moveDirection)
      .Field("boltPullSound", &C::boltPullSound)
      .Field("boltReleaseSound", &C::boltReleaseSound)
      .Field("thrownLifetime", &C::thrownLifetime);
}

}  // namespace fs
