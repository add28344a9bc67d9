// ScrollView: drags its content rectangle inside a viewport. Movement is elastic (pulled back to
// the edges with a spring of the given elasticity, and rubber-banded while dragged past them),
// clamped (never past the edges) or unrestricted. After a drag the content keeps its velocity and
// slows by decelerationRate per second (with inertia). Runs on unscaled time, in LateUpdate.
#pragma once

#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace fs {

class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  FS_COMPONENT(ScrollView)

 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // its own rectangle when unset
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity left after one second
  float scrollSensitivity = 1.0f;
  UiEvent<Vector2> onValueChanged;  // normalised position

  Vector2 velocity() const { return _velocity; }
  void SetVelocity(Vector2 v) { _velocity = v; }
  void StopMovement() { _velocity = {}; }
  bool dragging() const { return _dragging; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }

  // Runs one step of the motion now (LateUpdate does this every frame).
  void Step(float dt);

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  RectTransform& viewRect() const;
  void UpdateBounds();
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  void SetNormalizedPositionAxis(float value, int axis);
  Vector2 LocalCursor(Vector2 screen) const;

  Rect _viewBounds, _contentBounds;  // canvas units
  Vector2 _velocity;
  bool _dragging = false;
  Vector2 _pointerStart, _contentStart;
  Vector2 _prevPosition;
  Rect _prevViewBounds, _prevContentBounds;
  bool _hasPrev = false;
};

// Critically damped approach of `current` to `target` (the usual smooth-damp spring).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);

}  // namespace fs
