// Buttons tied to the 3D scene: one that keeps itself over a world object, and a clickable collider.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/ui/UiEvent.h"

namespace fs {

class Camera;
class Transform;

// Keeps its widget over a 3D object: anchored at its parent's lower-left corner and moved every
// frame to where the target appears on the screen.
class FollowButton : public Component {
  FS_COMPONENT(FollowButton)

 public:
  Ref<Transform> targetTransform;
  Ref<Camera> mainCamera;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
};

// On an object with a collider: a touch or click that started on the collider and is released over
// it raises onClick, unless the press began over the interface.
class ColliderButton : public Component {
  FS_COMPONENT(ColliderButton)

 public:
  UiEvent<> onClick;
  Ref<Camera> viewCamera;  // the camera that shows the collider; none: the main camera

 protected:
  void Update() override;

 private:
  bool UnderPointer(Vector2 screen) const;
  bool _pressed = false;
};

}  // namespace fs
