// HermiteCurve: a key-framed curve (keys with time, value and in/out tangents), cubic Hermite
// between neighbouring keys, the first or last key's value held outside the keyed range.
// The scene-data curve asset is meant to replace it once it exists; the evaluation rule is the same.
#pragma once

#include <initializer_list>
#include <vector>

namespace fs {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class HermiteCurve {
 public:
  HermiteCurve() = default;
  HermiteCurve(std::initializer_list<CurveKey> keys);

  // Keeps the keys ordered by time.
  void AddKey(CurveKey key);
  const std::vector<CurveKey>& keys() const { return _keys; }

  // No keys: 0. An infinite tangent holds the left key's value up to the next key (a step).
  float Evaluate(float time) const;

  static HermiteCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

 private:
  std::vector<CurveKey> _keys;
};

}  // namespace fs
