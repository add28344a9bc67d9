/*
 * Polls the pointer every frame and turns button 0 into drag events. A press that hits nothing
 * still starts a drag, with nullptr as the touched object. The press frame reports no movement;
 * later deltas are measured from it.
 */
#include "mechanics/rig/RigPointerDragSource.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace fs {

void RigPointerDragSource::Update() {
  Vector3 m = Input::mousePosition();
  Vector2 at{m.x, m.y};
  if (Input::GetMouseButtonDown(0) && !_dragging) {
    SceneObject* touched = nullptr;
    if (Camera* camera = Camera::main()) {
      // The parts' colliders are triggers, so that thrown cases do not bounce off the rig's insides.
      auto hit = Physics::Raycast(camera->ScreenPointToRay(m), 100.0f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide);
      if (hit && hit->transform()) touched = &hit->transform()->sceneObject();
    }
    _dragging = true;
    _last = at;
    _velocity = {};
    OnDragStart.Invoke(touched);
    return;
  }
  if (!_dragging) return;
  Vector2 delta = at - _last;
  if (delta.sqrMagnitude() > 0) {
    _last = at;
    // Kept from the last frame that moved: 12 pixels in 0.02 s give 600 pixels per second, still
    // reported if the pointer rests before release.
    if (Time::deltaTime() > 0) _velocity = delta * (1.0f / Time::deltaTime());
    OnDrag.Invoke(delta);
  }
  // Checked after the move, so the release frame's delta goes out before the end.
  if (!Input::GetMouseButton(0)) {
    _dragging = false;
    OnDragEnd.Invoke(_velocity);
  }
}

FS_REGISTER_COMPONENT(RigPointerDragSource) {}

}  // namespace fs
