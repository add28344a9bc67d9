// BoltHandleFollower: keeps a decorative part on its target point whenever the bolt handle moves.
#pragma once

#include "mechanics/BoltCarrier.h"
#include "platform/core/Component.h"

namespace fs {

class BoltHandleFollower final : public Component {
  FS_COMPONENT(BoltHandleFollower)

 public:
  Ref<Transform> targetTransform;
  Ref<BoltCarrier> boltCarrier;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Follow(float normalized);
  Ref<BoltCarrier> _subscribed;
};

}  // namespace fs
