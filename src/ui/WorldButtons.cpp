/*
 * Links screen and 3D scene in both directions. FollowButton projects a world position onto the
 * canvas late in each frame, after the Update calls have moved things. ColliderButton casts the
 * pointer into the scene and remembers between frames whether the press began on its own collider,
 * so that only a matching release clicks.
 */
#include "ui/WorldButtons.h"

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace fs {

void FollowButton::Awake() { RectTransform::Ensure(sceneObject()).SetAnchors({0, 0}, {0, 0}); }

void FollowButton::Start() {
  if (!mainCamera.Get()) mainCamera = Camera::main();
}

void FollowButton::LateUpdate() {
  Transform* target = targetTransform.Get();
  Camera* camera = mainCamera.Get();
  // Without a target or camera the widget keeps its last position.
  if (!target || !camera) return;
  RectTransform& rt = RectTransform::Ensure(sceneObject());
  Canvas* canvas = rt.rootCanvas();
  if (!canvas) return;
  Vector3 screen = camera->WorldToScreenPoint(target->position());
  Rect root = RectTransform::Ensure(canvas->sceneObject()).rect();
  // Scales pixels to canvas units: on a 1920-wide screen with a 960-wide canvas, x 480 becomes
  // 240. Both count from the lower-left corner, hence the anchors set in Awake.
  rt.anchoredPosition = {screen.x / static_cast<float>(Screen::width()) * root.width,
                         screen.y / static_cast<float>(Screen::height()) * root.height};
}

namespace {
// The first touch, else the left mouse button: position, pressed and released this frame.
struct Press {
  bool down = false, up = false, present = false;
  Vector2 at;
};
Press ReadPress() {
  Press p;
  // While a touch exists the mouse is not read.
  if (Input::touchCount() > 0) {
    Touch t = Input::GetTouch(0);
    p.present = true;
    p.at = t.position;
    p.down = t.phase == TouchPhase::Began;
    p.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    return p;
  }
  Vector3 m = Input::mousePosition();
  p.present = Input::mousePresent();
  p.at = {m.x, m.y};
  p.down = Input::GetMouseButtonDown(0);
  p.up = Input::GetMouseButtonUp(0);
  return p;
}
}  // namespace

bool ColliderButton::UnderPointer(Vector2 screen) const {
  Camera* camera = viewCamera ? viewCamera.Get() : Camera::main();
  if (!camera) return false;
  // Only the nearest hit counts, so another collider in front blocks this one; triggers are hit
  // too.
  auto hit = Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y, 0}), Physics::Infinity, Physics::AllLayers,
                              QueryTriggerInteraction::Collide);
  if (!hit) return false;
  Collider* c = hit->collider.Get();
  return c && &c->sceneObject() == &sceneObject();
}

void ColliderButton::Update() {
  Press p = ReadPress();
  if (!p.present) return;
  // Every new press overwrites the flag, so one that begins elsewhere cannot click here.
  if (p.down) _pressed = !EventSystem::Raycast(p.at) && UnderPointer(p.at);  // a widget there takes it
  // Not an else: a press and release within one frame still click.
  if (p.up) {
    bool click = _pressed && UnderPointer(p.at);
    _pressed = false;
    if (click) onClick.Invoke();
  }
}

}  // namespace fs
