#include "motion/FollowTransform.h"

#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

void FollowTransform::Snap() {
  Transform* t = target.Get();
  if (!t) return;
  transform().SetPositionAndRotation(t->position(), t->rotation());
}

// On enable too, so a piece switched on mid-frame is not drawn once where it was left.
void FollowTransform::OnEnable() { Snap(); }
void FollowTransform::LateUpdate() { Snap(); }

FS_REGISTER_COMPONENT(FollowTransform) { type.Field("target", &FollowTransform::target); }

}  // namespace fs
