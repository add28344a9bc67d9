// EventSystem: turns the pointer into widget events. Each frame it hit-tests the pointer against the
// active canvases front to back (a later canvas of the same sorting order, and later in the
// hierarchy, is in front) and delivers:
//   enter / exit         to every object of the hovered chain (hit object and its parents) that changed
//   down / up / click    to the nearest object, from the hit one upward, with a handler for it
//   begin-drag / drag / end-drag   likewise, once the pointer has moved pixelDragThreshold from the press;
//                        a press that turns into another object's drag gets its up and no click
//   scroll               likewise
// Every component of the receiving object that handles the event gets it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector.h"

namespace fs {

class Graphic;

struct PointerEventData {
  Vector2 position;       // screen pixels
  Vector2 delta;          // since the last frame
  Vector2 pressPosition;
  Vector2 scrollDelta;
  Ref<SceneObject> pointerEnter;  // the hovered object that was hit
  Ref<SceneObject> pointerPress;  // the object that took the press
  Ref<SceneObject> pointerDrag;   // the object that takes the drag
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;  // a handler may clear it in OnInitializePotentialDrag
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

namespace ui {
// The live, enabled components of `object` that implement H.
template <class H>
std::vector<H*> HandlersOn(SceneObject& object) {
  std::vector<H*> out;
  if (!object.activeInHierarchy()) return out;
  for (auto& c : object.components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) out.push_back(h);
  return out;
}
// The object itself or its nearest parent with a handler for H.
template <class H>
SceneObject* HandlerObject(SceneObject* object) {
  for (SceneObject* o = object; o; o = o->parent())
    if (!HandlersOn<H>(*o).empty()) return o;
  return nullptr;
}
template <class H, class Fn>
bool Execute(SceneObject* object, Fn fn) {
  if (!object) return false;
  auto handlers = HandlersOn<H>(*object);
  for (H* h : handlers) fn(*h);
  return !handlers.empty();
}
}  // namespace ui

class EventSystem : public Component {
  FS_COMPONENT(EventSystem)

 public:
  int pixelDragThreshold = 10;

  // The most recently enabled event system, or nullptr.
  static EventSystem* current();

  // The front-most raycast-target graphic under the screen point, or nullptr.
  static Graphic* Raycast(Vector2 screenPoint);
  // All hit graphics, front to back.
  static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
  // Whether the pointer is over a widget that takes pointer input.
  static bool IsPointerOverUi();
  bool IsPointerOverGameObject() const { return IsPointerOverUi(); }
  // The Back key (Escape on the desktop) went down this frame.
  static bool BackKeyDown();

  SceneObject* currentSelectedGameObject() const { return _selected.Get(); }
  void SetSelectedGameObject(SceneObject* object);
  const PointerEventData& pointer() const { return _data; }

  // Runs one frame of pointer processing now (the frame loop calls it from Update).
  void Process();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { Process(); }

 private:
  void UpdateHover(SceneObject* hit);
  void Press(SceneObject* hit);
  void Release(SceneObject* hit);
  void DragStep();

  PointerEventData _data;
  std::vector<Ref<SceneObject>> _hovered;  // hit object first, then its parents
  Ref<SceneObject> _selected;
  bool _hadPosition = false;
};

}  // namespace fs
