// Keeps its object on another transform's world position and rotation, after the frame's animation.
// A rigid figure's left-and-right pieces (a pair of gloves, a pair of boots) are one switchable
// object whose halves ride on two bones this way.
#pragma once

#include "platform/core/Component.h"

namespace fs {

class Transform;

class FollowTransform : public Component {
  FS_COMPONENT(FollowTransform)

 public:
  Ref<Transform> target;

  void Snap();  // moves onto the target now (nothing without one)

 protected:
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace fs
