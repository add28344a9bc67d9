// InputController: the scene's touch recogniser. One finger drags, two fingers pinch; each gesture is
// published as events on the instance (the drag source of every movable gun part) and then once more
// on the static events, which outlive the scene (the orbit camera listens there).
#pragma once

#include "motion/Interaction.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace fs {

class Camera;

class InputController : public Component, public IInteractionProvider {
  FS_COMPONENT(InputController)

 public:
  enum class State { NONE = 0, DRAG = 1, ZOOM = 2 };

  InputController() = default;
  InputController(const InputController& other);

  // The most recently created controller, or nullptr once it is gone.
  static InputController* instance() { return s_instance.Get(); }
  // NONE when there is no controller.
  static State GetCurrentState();

  // Raised after the instance event of the same name; they live as long as the program.
  static inline Event<SceneObject*> _OnDragStart;
  static inline Event<> _OnZoomStart;
  static inline Event<> _OnZoomEnd;
  static inline Event<Vector2> _OnDragEnd;
  static inline Event<Vector2> _OnDrag;
  static inline Event<float> _OnZoom;

  Event<float> OnZoom;  // (distance change) / (distance at the pinch's start)

  int blockMask = ~0;  // colliders a drag start may land on
  Vector2 draggingVelocity;  // pixels per second
  float zoomBaseDistance = 0;
  float zoomLastDistance = 0;

  State currentState() const { return _currentState; }
  // A different state leaves the old one and enters the new one, raising their events.
  void SetCurrentState(State state);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void RaiseDragStart(SceneObject* touched);
  void RaiseDragEnd(Vector2 velocity);
  void RaiseDrag(Vector2 delta);
  void RaiseZoomStart();
  void RaiseZoomEnd();
  void RaiseZoom(float rate);
  SceneObject* ObjectUnderPointer() const;

  static inline Ref<InputController> s_instance;

  State _currentState = State::NONE;
  Ref<Camera> mCamera;
};

}  // namespace fs
