// RectTransform: the anchored rectangle of a widget, kept next to its object's Transform.
// The anchors (fractions of the parent rectangle) fix a region; the size delta grows it, the pivot
// is the point the anchored position places (relative to the anchors' pivot point). Rectangles are
// in canvas units; world corners are screen pixels (origin lower left), canvas units times the
// canvas scale factor.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/core/Rect.h"

namespace fs {

class Canvas;

class RectTransform : public Component {
  FS_COMPONENT(RectTransform)

 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // Local rectangle: relative to the pivot.
  Rect rect() const;
  // The same rectangle in the root canvas's units, origin at the canvas's lower-left corner.
  Rect canvasRect() const;
  // Screen pixels.
  Rect screenRect() const;
  // Lower left, upper left, upper right, lower right, in screen pixels.
  std::array<Vector2, 4> GetWorldCorners() const;
  // The pivot in screen pixels.
  Vector2 position() const;

  // Sets the size along one axis keeping anchors (sizeDelta grows to match).
  void SetSizeWithCurrentAnchors(int axis, float size);
  void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min, anchorMax = max; }
  // Screen point into this rectangle's local space (relative to its pivot).
  Vector2 ScreenToLocal(Vector2 screenPoint) const;

  RectTransform* parentRect() const;
  Canvas* rootCanvas() const;
  float scaleFactor() const;  // of the root canvas; 1 without one

  // Adds a RectTransform to `object` unless it has one.
  static RectTransform& Ensure(SceneObject& object);
};

}  // namespace fs
