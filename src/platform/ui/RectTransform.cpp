/*
 * Turns anchored rectangles into canvas units and screen pixels. canvasRect() does the real work,
 * recursing through the parents up to the root canvas; the local, screen, corner and pivot queries
 * derive from it on each call. Nothing is cached, so a changed anchor or size shows in the next
 * query.
 */
#include "platform/ui/RectTransform.h"
#include "platform/ui/Registration.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace fs {

// Asks the direct parent only: a parent object without a RectTransform ends the chain, and
// canvasRect() then measures against the whole screen.
RectTransform* RectTransform::parentRect() const {
  SceneObject* p = sceneObject().parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // The walk goes on past the first canvas it finds, so of nested canvases the topmost wins.
  for (const SceneObject* o = &sceneObject(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

float RectTransform::scaleFactor() const {
  Canvas* c = rootCanvas();
  return c ? c->scaleFactor() : 1.0f;
}

Rect RectTransform::rect() const {
  Rect r = canvasRect();
  return {-r.width * pivot.x, -r.height * pivot.y, r.width, r.height};
}

Rect RectTransform::canvasRect() const {
  // The root canvas covers the screen whatever its own fields say.
  if (GetComponent<Canvas>() && rootCanvas() == GetComponent<Canvas>()) {
    Vector2 s = GetComponent<Canvas>()->size();
    return {0, 0, s.x, s.y};
  }
  Rect parent;
  if (RectTransform* p = parentRect()) {
    parent = p->canvasRect();
  } else {
    float f = scaleFactor();
    parent = {0, 0, Screen::width() / f, Screen::height() / f};
  }
  Vector2 aMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
  Vector2 aMax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
  // In a parent 400 wide at x 0, anchors 0.25 to 0.75 span 100 to 300. A sizeDelta.x of -20 makes
  // the width 180, and with pivot 0.5 and no anchored offset the rectangle runs from 110 to 290.
  Vector2 size = aMax - aMin + sizeDelta;
  Vector2 pivotPoint{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                     aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
  return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::screenRect() const {
  Rect r = canvasRect();
  float f = scaleFactor();
  return {r.x * f, r.y * f, r.width * f, r.height * f};
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
  Rect r = screenRect();
  return {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMin(), r.yMax()}, Vector2{r.xMax(), r.yMax()},
          Vector2{r.xMax(), r.yMin()}};
}

Vector2 RectTransform::position() const {
  Rect r = screenRect();
  return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

// Solves canvasRect()'s size formula for sizeDelta: a width of 180 in a parent 400 wide, with
// anchors 0.25 to 0.75, stores -20. An axis other than 0 means vertical.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  RectTransform* p = parentRect();
  Vector2 parentSize = p ? p->canvasRect().size() : Vector2{Screen::width() / scaleFactor(), Screen::height() / scaleFactor()};
  if (axis == 0)
    sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
  float f = scaleFactor();
  Rect r = canvasRect();
  Vector2 pivotPoint{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
  return screenPoint / f - pivotPoint;
}

RectTransform& RectTransform::Ensure(SceneObject& object) {
  if (auto* r = object.GetComponent<RectTransform>()) return *r;
  return object.AddComponent<RectTransform>();
}

FS_REGISTER_COMPONENT(RectTransform) {
  type.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace fs
