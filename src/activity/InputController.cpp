/*
 * Turns the touches of each frame into drags and pinches through a small state machine. Update
 * compares the finger count and phases with the current state and calls SetCurrentState when the
 * gesture changes, which raises the old gesture's end events before the new one's start events.
 * Movement inside a gesture goes out directly through RaiseDrag and RaiseZoom. The Raise methods
 * fire the instance event first and the static one second.
 */
#include "activity/InputController.h"

#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace fs {

// The provider base is built fresh, so a copy doesn't take over the source's listeners. It also
// starts in NONE and finds its camera in its own Awake.
InputController::InputController(const InputController& other)
    : Component(other),
      IInteractionProvider(),
      blockMask(other.blockMask),
      draggingVelocity(other.draggingVelocity),
      zoomBaseDistance(other.zoomBaseDistance),
      zoomLastDistance(other.zoomLastDistance) {}

InputController::State InputController::GetCurrentState() {
  InputController* controller = instance();
  return controller ? controller->currentState() : State::NONE;
}

void InputController::Awake() {
  s_instance = this;
  mCamera = Camera::main();
}

void InputController::Update() {
  const auto& touches = Input::touches();
  // Only the first finger is tested against the UI. When it lies over a control, the gesture block
  // is skipped and a running gesture ends at the bottom of this method.
  const bool overUi = !touches.empty() && EventSystem::Raycast(touches[0].position) != nullptr;
  if (!touches.empty() && !overUi) {
    if (touches.size() == 1) {
      const Touch& touch = touches[0];
      // A drag needs a touch that has just begun. The finger left over from a pinch therefore
      // starts none, and the state stays ZOOM until that finger is lifted.
      if (_currentState != State::DRAG) {
        if (touch.phase == TouchPhase::Began) {
          SetCurrentState(State::DRAG);
        } else {
          draggingVelocity = Vector2::zero();
        }
        return;
      }
      if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) {
        if (touch.phase == TouchPhase::Moved) {
          // 12 pixels in 0.02 s give 600 pixels per second; a zero time step gives zero instead of
          // a division by zero.
          draggingVelocity = touch.deltaTime > 0 ? touch.deltaPosition / touch.deltaTime : Vector2::zero();
          RaiseDrag(touch.deltaPosition);
        } else {
          draggingVelocity = Vector2::zero();
        }
        return;
      }
    } else if (touches.size() == 2) {
      const float distance = (touches[0].position - touches[1].position).magnitude();
      // Rates are measured against the pinch's first distance, so they add up: from 200 to 220 to
      // 240 pixels raises 0.1 twice.
      if (_currentState == State::ZOOM) {
        // Two fingers that start on one spot have no base to measure against.
        if (zoomBaseDistance > 0) RaiseZoom((distance - zoomLastDistance) / zoomBaseDistance);
        zoomLastDistance = distance;
      } else {
        zoomBaseDistance = zoomLastDistance = distance;
        SetCurrentState(State::ZOOM);
      }
      return;
    } else {
      return;  // three or more fingers: no gesture, no change
    }
  }
  // A lifted finger leaves draggingVelocity alone, so the drag's end reports the speed of the last
  // frame before it.
  if (_currentState != State::NONE) SetCurrentState(State::NONE);
}

void InputController::SetCurrentState(State state) {
  if (state == _currentState) return;
  const State old = _currentState;
  // Stored before the events go out, so a listener that asks for the state sees the new one.
  _currentState = state;
  if (old == State::ZOOM) RaiseZoomEnd();
  if (old == State::DRAG) RaiseDragEnd(draggingVelocity);
  if (state == State::ZOOM) RaiseZoomStart();
  if (state == State::DRAG) RaiseDragStart(ObjectUnderPointer());
}

// Gives nullptr when the ray meets nothing in blockMask, so a drag that starts on empty space is
// still announced, just without an object.
SceneObject* InputController::ObjectUnderPointer() const {
  Camera* camera = mCamera.Get();
  if (!camera) camera = Camera::main();
  if (!camera || Input::touchCount() == 0) return nullptr;
  const Vector2 pointer = Input::GetTouch(0).position;
  auto hit = Physics::Raycast(camera->ScreenPointToRay(Vector3(pointer.x, pointer.y, 0)), Physics::Infinity,
                              blockMask);
  if (!hit) return nullptr;
  Transform* transform = hit->transform();
  return transform ? &transform->sceneObject() : nullptr;
}

void InputController::RaiseDragStart(SceneObject* touched) {
  OnDragStart(touched);
  _OnDragStart(touched);
}
void InputController::RaiseDragEnd(Vector2 velocity) {
  OnDragEnd(velocity);
  _OnDragEnd(velocity);
}
void InputController::RaiseDrag(Vector2 delta) {
  OnDrag(delta);
  _OnDrag(delta);
}
void InputController::RaiseZoomStart() {
  OnZoomStart();
  _OnZoomStart();
}
void InputController::RaiseZoomEnd() {
  OnZoomEnd();
  _OnZoomEnd();
}
void InputController::RaiseZoom(float rate) {
  OnZoom(rate);
  _OnZoom(rate);
}

FS_REGISTER_COMPONENT(InputController) {
  type.Field("blockMask", &InputController::blockMask);
}

}  // namespace fs
