/*
 * Samples pointer motion once per Update into a short buffer, from which Delta computes a weighted
 * average on request. The pointer events only switch dragging on and off; the motion itself is
 * read from Input. Frames without a drag add zero samples, so the look motion fades out after
 * release instead of stopping dead.
 */
#include "activity/DragPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"

namespace fs {

namespace {
// The event system drives one pointer: the first finger, or the mouse.
constexpr int kPointer = 0;
// Only NaN is replaced; infinities pass through.
float Finite(float v) { return std::isnan(v) ? 0.0f : v; }
}  // namespace

DragPanel::DragPanel(const DragPanel& other)
    : Component(other),
      _bufferCount(other._bufferCount),
      _smoothWeight(other._smoothWeight),
      _mouseLookSensitivity(other._mouseLookSensitivity),
      _sensitivity(other._sensitivity) {}

// UpdateSensitivity adds to this saved value, so repeated calls replace one another instead of
// accumulating.
void DragPanel::Awake() { savedMouseLookSense = _mouseLookSensitivity; }

void DragPanel::OnPointerDown(PointerEventData&) {
  _pointerId = kPointer;
  _dragging = true;
  // The pointer's motion in the frame it went down is its jump onto the panel (a touch, a
  // scripted press), not a drag.
  _skipNextSample = true;
}

void DragPanel::OnPointerUp(PointerEventData&) {
  // Before the first press the id is -1, so a stray release changes nothing.
  if (_pointerId == kPointer) _dragging = false;
}

void DragPanel::OnDisable() {
  if (_dragging) {
    _dragging = false;
    // Old motion must not carry over into the first Delta after the panel is enabled again.
    _bufferList.clear();
  }
}

void DragPanel::Update() {
  // Ends a drag whose release never reached this panel as an event.
  if (_dragging && Input::touchCount() == 0 && !Input::GetMouseButton(0)) _dragging = false;
  Vector2 sample;
  if (_dragging && _skipNextSample) {
    _skipNextSample = false;
  } else if (_dragging) {
    // Touch deltas are used only when no mouse is present; otherwise the mouse axes are read. Both
    // paths flip y.
    if (Input::touchCount() > 0 && !Input::mousePresent()) {
      const Vector2 d = Input::GetTouch(0).deltaPosition;
      sample = Vector2{d.x, -d.y} * _sensitivity;
    } else {
      sample = Vector2{3 * Input::GetAxis("Mouse X"), -3 * Input::GetAxis("Mouse Y")} * _sensitivity;
    }
  }
  _bufferList.push_back(sample);
  // A negative count is treated as 0, which keeps the buffer empty and Delta at zero.
  const size_t bound = static_cast<size_t>(std::max(0, _bufferCount));
  while (_bufferList.size() > bound) _bufferList.erase(_bufferList.begin());
}

Vector2 DragPanel::Delta() const {
  if (_bufferList.size() < 2) return Vector2::zero();  // the oldest sample is never used
  const float frame = Time::deltaTime() * 60;
  Vector2 sum;
  float weights = 0, weight = 1;
  for (size_t i = _bufferList.size() - 1; i >= 1; --i) {
    sum = sum + _bufferList[i] * weight;
    weights += weight;
    // Weights depend on frame time. With five samples and a smoothing of 0.5, 60 frames per second
    // give 1, 0.5, 0.25, 0.125; at 30 the factor is 0.25, and at 120 it is 1, a plain average.
    weight = frame > 0 ? weight * _smoothWeight / frame : 0;
  }
  Vector2 result = sum / std::max(1.0f, weights);
  return {Finite(result.x) * _mouseLookSensitivity.x, Finite(result.y) * _mouseLookSensitivity.y};
}

void DragPanel::UpdateSensitivity(float value) {
  if (value == 0) return;
  _mouseLookSensitivity = savedMouseLookSense + Vector2{value, value};
}

FS_REGISTER_COMPONENT(DragPanel) {
  type.Field("_bufferCount", &DragPanel::_bufferCount)
      .Field("_smoothWeight", &DragPanel::_smoothWeight)
      .Field("_mouseLookSensitivity", &DragPanel::_mouseLookSensitivity)
      .Field("_sensitivity", &DragPanel::_sensitivity);
}

}  // namespace fs
