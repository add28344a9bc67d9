/*
 * Stores keys sorted by time and blends between the two that surround the requested time. Evaluate
 * relies on that order for its binary search, and AddKey maintains it.
 */
#include "motion/HermiteCurve.h"

#include <algorithm>
#include <cmath>

namespace fs {

HermiteCurve::HermiteCurve(std::initializer_list<CurveKey> keys) {
  for (const CurveKey& k : keys) AddKey(k);
}

void HermiteCurve::AddKey(CurveKey key) {
  // A key with a time already present goes after the existing ones, so insertion order decides
  // between equals.
  auto at = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                             [](float t, const CurveKey& k) { return t < k.time; });
  _keys.insert(at, key);
}

HermiteCurve HermiteCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
  return {{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}};
}

float HermiteCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  auto right = std::upper_bound(_keys.begin(), _keys.end(), time,
                                [](float t, const CurveKey& k) { return t < k.time; });
  // A time strictly inside the keyed range has a key on each side, so the iterator is neither
  // begin nor end.
  const CurveKey& k1 = *right;
  const CurveKey& k0 = *(right - 1);
  float dt = k1.time - k0.time;
  if (!(dt > 0.0f) || !std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  float s = (time - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time, hence the factor dt. Keys (0, 0) and (2, 4) with slope 2
  // give 0.5 + 2 - 0.5 = 2 at time 1.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace fs
