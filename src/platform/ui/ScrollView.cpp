/*
 * Moves a content rectangle within a view by changing its anchoredPosition, in answer to drags,
 * the wheel, code and the per-frame Step(). UpdateBounds() takes a snapshot of both rectangles,
 * and CalculateOffset() works from that snapshot, so the bounds must be fresh before it is called.
 * During a drag Step() adds no motion of its own and, with inertia, measures the velocity;
 * afterwards it springs the content back or lets it coast. It also raises onValueChanged when
 * position or bounds have changed.
 */
#include "platform/ui/ScrollView.h"
#include "platform/ui/Registration.h"

#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Layout.h"

namespace fs {

namespace {

float Axis(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float& Axis(Vector2& v, int a) { return a == 0 ? v.x : v.y; }

// How far a drag past the edge moves the content: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  // In a view of 100, an overshoot of 100 gives about 35.5. The result approaches viewSize without
  // reaching it and keeps the sign of the overshoot.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

}  // namespace

// velocity is read and written back, so the caller has to keep it from one call to the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
  // The floor keeps omega finite when smoothTime is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates e^-x; it is 1 at dt 0, which leaves the position unchanged.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = Mathf::Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the output has passed the target, from either side. It then lands exactly on the
  // target, and the velocity comes out as 0.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : 0;
  }
  return output;
}

void ScrollView::Awake() { RectTransform::Ensure(sceneObject()); }

void ScrollView::OnDisable() {
  _dragging = false;
  _velocity = {};
}

RectTransform& ScrollView::viewRect() const {
  if (RectTransform* v = viewport.Get()) return *v;
  return RectTransform::Ensure(sceneObject());
}

void ScrollView::UpdateBounds() {
  _viewBounds = viewRect().canvasRect();
  RectTransform* c = content.Get();
  if (!c) {
    _contentBounds = {};
    return;
  }
  Rect b = c->canvasRect();
  // Content smaller than the view behaves as if it were as big, grown around its pivot.
  Vector2 excess = _viewBounds.size() - b.size();
  // Only the snapshot grows, not the content itself. With a view 300 wide and content 200 wide,
  // pivot.x 0 puts the spare 100 on the right, pivot.x 1 on the left.
  if (excess.x > 0) {
    b.x -= excess.x * c->pivot.x;
    b.width = _viewBounds.width;
  }
  if (excess.y > 0) {
    b.y -= excess.y * c->pivot.y;
    b.height = _viewBounds.height;
  }
  _contentBounds = b;
}

// Returns the shift that would bring the content back to the view's edges after a move by delta,
// zero if no gap shows. With a view from 0 to 100 and content from 0 to 300, a move of +20 gives
// -20 and a move of -210 gives +10. The 0.001 tolerance keeps rounding errors from counting as a
// gap.
Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 min = _contentBounds.min(), max = _contentBounds.max();
  for (int a = 0; a < 2; ++a) {
    if (!(a == 0 ? horizontal : vertical)) continue;
    float lo = Axis(min, a) + Axis(delta, a), hi = Axis(max, a) + Axis(delta, a);
    float maxOffset = Axis(_viewBounds.max(), a) - hi;
    float minOffset = Axis(_viewBounds.min(), a) - lo;
    if (minOffset < -0.001f)
      Axis(offset, a) = minOffset;
    else if (maxOffset > 0.001f)
      Axis(offset, a) = maxOffset;
  }
  return offset;
}

void ScrollView::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  // A switched-off axis keeps its present position, whatever the caller worked out for it.
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  if (!(p == c->anchoredPosition)) {
    c->anchoredPosition = p;
    UpdateBounds();
  }
}

Vector2 ScrollView::LocalCursor(Vector2 screen) const { return viewRect().ScreenToLocal(screen); }

// Stops content still coasting from an earlier drag, so the new one starts from rest.
void ScrollView::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

void ScrollView::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  _pointerStart = LocalCursor(e.position);
  _contentStart = content->anchoredPosition;
  _dragging = true;
}

void ScrollView::OnDrag(PointerEventData& e) {
  if (!_dragging || !isActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vector2 pointerDelta = LocalCursor(e.position) - _pointerStart;
  // Measured from the start of the drag, not from the last event, so the rubber-band effect does
  // not add up and moving the pointer back brings the content back.
  Vector2 position = _contentStart + pointerDelta;
  Vector2 offset = CalculateOffset(position - content->anchoredPosition);
  // This puts the content at the edge. Elastic then gives part of the overshoot back: pulled 100
  // past the edge of a view 100 wide, it stays about 35.5 beyond.
  position += offset;
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, _viewBounds.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, _viewBounds.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollView::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vector2 delta = e.scrollDelta;
  delta.y *= -1;  // wheel up moves the content down
  // A view that scrolls along one axis takes the stronger wheel direction, so a sideways wheel
  // moves a vertical list too.
  if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
  if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
  Vector2 position = content->anchoredPosition + delta * scrollSensitivity;
  // Elastic may overshoot here; Step() springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
  SetContentAnchoredPosition(position);
}

void ScrollView::LateUpdate() { Step(Time::unscaledDeltaTime()); }

void ScrollView::Step(float dt) {
  RectTransform* c = content.Get();
  if (!c) return;
  // Layout comes before UpdateBounds(), so that the bounds are read from the rebuilt content.
  LayoutRebuilder::Rebuild(c->sceneObject());
  UpdateBounds();
  Vector2 offset = CalculateOffset({});
  if (!_dragging && (!(offset == Vector2{}) || !(_velocity == Vector2{})) && dt > 0) {
    Vector2 position = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
        float speed = Axis(_velocity, a);
        Axis(position, a) = SmoothDamp(Axis(c->anchoredPosition, a), Axis(c->anchoredPosition, a) + Axis(offset, a),
                                       speed, elasticity, std::numeric_limits<float>::infinity(), dt);
        // Below 1 unit per second counts as rest; a decaying speed would otherwise linger near
        // zero and keep the motion running.
        if (std::fabs(speed) < 1) speed = 0;
        Axis(_velocity, a) = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the decay independent of the frame rate: at 0.135, a speed
        // of 1000 is 135 after one second, however many steps that took.
        Axis(_velocity, a) *= std::pow(decelerationRate, dt);
        if (std::fabs(Axis(_velocity, a)) < 1) Axis(_velocity, a) = 0;
        Axis(position, a) += Axis(_velocity, a) * dt;
      } else {
        Axis(_velocity, a) = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      offset = CalculateOffset(position - c->anchoredPosition);
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (_dragging && inertia && dt > 0) {
    // _prevPosition still holds the last step's position, so this must run before it is stored
    // below. The blend smooths jerky pointer input: at dt 0.02 the new velocity counts for a
    // fifth.
    Vector2 newVelocity = (c->anchoredPosition - _prevPosition) / dt;
    _velocity = Vector2::Lerp(_velocity, newVelocity, dt * 10);
  }
  if (!_hasPrev || !(_viewBounds == _prevViewBounds) || !(_contentBounds == _prevContentBounds) ||
      !(c->anchoredPosition == _prevPosition)) {
    // The first step only records the state. Storing comes before the event, so a listener that
    // moves the content is noticed in the next step.
    bool first = !_hasPrev;
    _prevPosition = c->anchoredPosition;
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
    _hasPrev = true;
    if (!first) onValueChanged.Invoke(normalizedPosition());
  }
}

// 0 shows the left end, 1 the right: a view from 0 to 100 over content from -50 to 250 gives 50 /
// 200 = 0.25. Content that fits has nothing hidden to divide by and gives 0 or 1.
float ScrollView::horizontalNormalizedPosition() const {
  const_cast<ScrollView*>(this)->UpdateBounds();
  if (_contentBounds.width <= _viewBounds.width || Mathf::Approximately(_contentBounds.width, _viewBounds.width))
    return _viewBounds.xMin() > _contentBounds.xMin() ? 1.0f : 0.0f;
  return (_viewBounds.xMin() - _contentBounds.xMin()) / (_contentBounds.width - _viewBounds.width);
}

float ScrollView::verticalNormalizedPosition() const {
  const_cast<ScrollView*>(this)->UpdateBounds();
  if (_contentBounds.height <= _viewBounds.height || Mathf::Approximately(_contentBounds.height, _viewBounds.height))
    return _viewBounds.yMin() > _contentBounds.yMin() ? 1.0f : 0.0f;
  return (_viewBounds.yMin() - _contentBounds.yMin()) / (_contentBounds.height - _viewBounds.height);
}

void ScrollView::SetNormalizedPosition(Vector2 p) {
  SetNormalizedPositionAxis(p.x, 0);
  SetNormalizedPositionAxis(p.y, 1);
}

// Reverses the normalized getters: 0.25 with 200 hidden puts the content's lower edge 50 below the
// view's. The value is not clamped, and the velocity is left as it is.
void ScrollView::SetNormalizedPositionAxis(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  float hidden = Axis(_contentBounds.size(), axis) - Axis(_viewBounds.size(), axis);
  float desiredMin = Axis(_viewBounds.min(), axis) - value * hidden;
  float shift = desiredMin - Axis(_contentBounds.min(), axis);
  if (std::fabs(shift) > 0.01f) {
    Vector2 p = c->anchoredPosition;
    Axis(p, axis) += shift;
    c->anchoredPosition = p;  // set directly: a disabled axis may still be positioned by code
    UpdateBounds();
  }
}

FS_REGISTER_COMPONENT(ScrollView) {
  using M = ScrollView::MovementType;
  type.Enum<M>({{"Unrestricted", M::Unrestricted}, {"Elastic", M::Elastic}, {"Clamped", M::Clamped}});
  type.Field("content", &ScrollView::content)
      .Field("viewport", &ScrollView::viewport)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical)
      .Field("movementType", &ScrollView::movementType)
      .Field("elasticity", &ScrollView::elasticity)
      .Field("inertia", &ScrollView::inertia)
      .Field("decelerationRate", &ScrollView::decelerationRate)
      .Field("scrollSensitivity", &ScrollView::scrollSensitivity);
  type.Operation("StopMovement", &ScrollView::StopMovement)
      .Operation("SetHorizontalNormalizedPosition", &ScrollView::SetHorizontalNormalizedPosition)
      .Operation("SetVerticalNormalizedPosition", &ScrollView::SetVerticalNormalizedPosition);
  RegisterComponentOperations(type);
}

}  // namespace fs
