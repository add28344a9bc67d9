// StockMove: a stock that slides in and out when dragged directly (outside inspection and build
// mode), with an optional button pressed while it is held.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace fs {

class StockMove final : public Component {
  FS_COMPONENT(StockMove)

 public:
  float stockMovementLerbFactor = 8;
  float stockRotAngle = 10;
  bool moveTypeButton = false;
  Vector3 startPos, endPos;  // the button's local positions: released, pressed
  Ref<Transform> stockButton;  // optional
  float min = 0, max = 0;      // x bounds: `max` is the lower one and `min` the upper, as the models give them
  // Off: the stock slides along world X between `max` and `min` (models laid out along X). On: it
  // slides along its parent's Z axis (the gun's bore, wherever the gun is placed or turned), `min` and
  // `max` being local Z bounds.
  bool alongParentZ = false;

  // Whether the stock may move now; the activity scene answers "not in inspection or build mode".
  // Unset, it always may.
  static void SetMovementAllowed(std::function<bool()> allowed);

 protected:
  void Start() override;
  void Update() override;

 private:
  void PressButton(bool pressed);

  bool _isRegisteredClickEvent = false;
  float _targetRot = 0;
  Vector3 _screenPoint;
  Vector3 _offset;
  bool _isTouched = false;
};

}  // namespace fs
