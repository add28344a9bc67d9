// CurveValue: maps a real input through a key-framed curve over curve time 0...1, with the input
// range and the output range configured separately.
#pragma once

#include "platform/data/AnimationCurve.h"
#include "platform/core/Vector.h"

namespace fs {

struct CurveValue {
  AnimationCurve curve;
  Vector2 xRealLimit;  // inputs that map to curve time 0 (x) and 1 (y)
  Vector2 yRealLimit;  // outputs for curve value 0 (x) and 1 (y)

  // The lower input bound is tested first, so an empty input range maps everything to curve time 0.
  float GetValue(float x) const {
    float t;
    if (x <= xRealLimit.x)
      t = 0.0f;
    else if (x >= xRealLimit.y)
      t = 1.0f;
    else
      t = (x - xRealLimit.x) / (xRealLimit.y - xRealLimit.x);
    return yRealLimit.x + curve.Evaluate(t) * (yRealLimit.y - yRealLimit.x);
  }
};

}  // namespace fs
