// Slider: a value in [minValue, maxValue] (optionally whole numbers) set by pressing or dragging
// along its track; it stretches its fill rectangle and places its handle to match.
#pragma once

#include "platform/ui/Selectable.h"

namespace fs {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
  FS_COMPONENT(Slider)

 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;
  std::vector<PersistentCallback> onValueChangedCalls;  // configured in data; get the new value

  float minValue() const { return _min; }
  float maxValue() const { return _max; }
  void SetRange(float min, float max);
  bool wholeNumbers() const { return _whole; }
  void SetWholeNumbers(bool whole);
  float value() const { return _value; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override;

 protected:
  void Awake() override;

 private:
  friend struct SliderRegistration;
  float Clamp(float v) const;
  void UpdateVisuals();
  void SetFromPointer(Vector2 screen);
  float _min = 0, _max = 1, _value = 0;
  bool _whole = false;
};

}  // namespace fs
