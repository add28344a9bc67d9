/*
 * Builds keyframe curves, evaluates them, and registers the fields of the curve and text assets.
 * The constructor and AddKey both leave the keys in time order, which the binary searches in
 * AddKey and Evaluate depend on.
 */
#include "platform/data/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/data/TypeRegistry.h"

namespace fs {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
  // Stable, so keys given with equal times keep their order; unlike AddKey, this path drops none
  // of them.
  std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Linear(0, 10, 2, 20) gives slope 5 on both facing tangents; equal times get slope 0 instead of
  // a division by zero.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
  auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != _keys.end() && it->time == key.time)
    *it = key;
  else
    _keys.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // The end checks leave a numeric time strictly inside the range, so hi is a real key with
  // another before it.
  auto hi = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *hi;
  const Keyframe& a = *(hi - 1);
  float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  // An infinite tangent makes a step: the left key's value holds until the next key.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Hermite basis; tangents are slopes per unit time, hence the scaling by the segment length.
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // With keys (0, 10) and (2, 20) and slopes of 5, time 1 gives s = 0.5 and 5 + 1.25 + 10 - 1.25 =
  // 15.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

FS_REGISTER_ASSET(CurveAsset) { type.Field("curve", &CurveAsset::curve); }
FS_REGISTER_ASSET(TextSet) { type.Field("texts", &TextSet::texts); }

}  // namespace fs
