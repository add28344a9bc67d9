/*
 * Holds a number within a range and shows it through the anchors of a fill and a handle rectangle.
 * A press or drag becomes a fraction of the track, then a value passed to SetValue(), which clamps
 * it, updates the visuals and notifies listeners if it changed. The visuals follow the stored
 * value rather than the pointer, so with whole numbers the handle moves in steps.
 */
#include "platform/ui/Slider.h"
#include "platform/ui/Registration.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace fs {

void Slider::Awake() {
  Selectable::Awake();
  _value = Clamp(_value);  // data sets the range and value as configured, unchecked
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  v = Mathf::Clamp(v, _min, _max);
  return _whole ? std::round(v) : v;
}

void Slider::SetRange(float min, float max) {
  _min = min;
  _max = max;
  // Fits the old value to the new range: 8 becomes 5 when 0 to 10 shrinks to 0 to 5, and listeners
  // hear of it.
  SetValue(_value);
}

void Slider::SetWholeNumbers(bool whole) {
  _whole = whole;
  SetValue(_value);
}

void Slider::SetValueWithoutNotify(float v) {
  _value = Clamp(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float old = _value;
  SetValueWithoutNotify(v);
  // Compares after clamping, so asking for 15 when already at a maximum of 10 raises nothing.
  if (_value != old) {
    InvokeAll(onValueChangedCalls, static_cast<double>(_value));
    onValueChanged.Invoke(_value);
  }
}

float Slider::normalizedValue() const { return Mathf::InverseLerp(_min, _max, _value); }
void Slider::SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(_min, _max, Mathf::Clamp01(t))); }

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  // Only the anchors along the slider's axis change. At t 0.3 the fill spans 0 to 0.3, or 0.7 to 1
  // when reversed.
  if (RectTransform* f = fillRect.Get()) {
    Vector2 mn = f->anchorMin, mx = f->anchorMax;
    (axis == 0 ? mn.x : mn.y) = reverse ? 1 - t : 0;
    (axis == 0 ? mx.x : mx.y) = reverse ? 1 : t;
    f->SetAnchors(mn, mx);
  }
  if (RectTransform* h = handleRect.Get()) {
    Vector2 mn = h->anchorMin, mx = h->anchorMax;
    float at = reverse ? 1 - t : t;
    (axis == 0 ? mn.x : mn.y) = at;
    (axis == 0 ? mx.x : mx.y) = at;
    h->SetAnchors(mn, mx);
  }
}

void Slider::SetFromPointer(Vector2 screen) {
  // The track is the handle's (or the fill's) parent, else the slider itself.
  RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.Get()) track = h->parentRect();
  if (!track)
    if (RectTransform* f = fillRect.Get()) track = f->parentRect();
  if (!track) track = &RectTransform::Ensure(sceneObject());
  // The anchors set in UpdateVisuals() are fractions of this parent rectangle, so pointer and
  // handle are measured on the same scale.
  Rect r = track->screenRect();
  bool horizontalAxis = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  // On a track 200 wide from x 100, a press at 150 gives 0.25, or 0.75 for RightToLeft. Points
  // beyond the ends are clamped in SetNormalizedValue().
  float t = horizontalAxis ? (r.width > 0 ? (screen.x - r.x) / r.width : 0) : (r.height > 0 ? (screen.y - r.y) / r.height : 0);
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  // The base runs first, so the pressed state and tint are set before value listeners run.
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

// These point at the fields, not the setters: configured values bypass Clamp() and raise no event,
// hence the clamp in Awake().
struct SliderRegistration {
  static constexpr auto min = &Slider::_min;
  static constexpr auto max = &Slider::_max;
  static constexpr auto value = &Slider::_value;
  static constexpr auto whole = &Slider::_whole;
};

FS_REGISTER_COMPONENT(Slider) {
  using D = Slider::Direction;
  type.Enum<D>({{"LeftToRight", D::LeftToRight}, {"RightToLeft", D::RightToLeft}, {"BottomToTop", D::BottomToTop},
                {"TopToBottom", D::TopToBottom}});
  RegisterSelectableFields(type);
  type.Field("direction", &Slider::direction)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("minValue", SliderRegistration::min)
      .Field("maxValue", SliderRegistration::max)
      .Field("wholeNumbers", SliderRegistration::whole)
      .Field("value", SliderRegistration::value)
      .Field("onValueChanged", &Slider::onValueChangedCalls);
  type.Operation("SetValue", &Slider::SetValue).Operation("SetNormalizedValue", &Slider::SetNormalizedValue);
}

}  // namespace fs
