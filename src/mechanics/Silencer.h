// Silencer: marks a silencer part. It has no behaviour; the gun keeps the silenced state.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace fs {

class Silencer final : public Component {
  FS_COMPONENT(Silencer)

 public:
  Ref<Transform> thisSilencerSmokePos;  // where the muzzle smoke comes out when it is fitted
};

}  // namespace fs
