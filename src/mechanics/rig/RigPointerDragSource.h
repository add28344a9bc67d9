// RigPointerDragSource: the mouse (or the first finger) as the drag source of the test rig's parts:
// a press starts a drag on the object under the pointer, moves report pixel deltas, and the release
// ends it. The gun scenes get the full touch input controller instead.
#pragma once

#include "motion/Interaction.h"
#include "platform/core/Component.h"

namespace fs {

class RigPointerDragSource final : public Component, public IInteractionProvider {
  FS_COMPONENT(RigPointerDragSource)

 public:
  RigPointerDragSource() = default;
  RigPointerDragSource(const RigPointerDragSource& o) : Component(o), IInteractionProvider(o) {}

 protected:
  void Update() override;

 private:
  bool _dragging = false;
  Vector2 _last;
  Vector2 _velocity;
};

}  // namespace fs
