// AnimationCurve: keyframes (time, value, in/out tangents) evaluated as cubic Hermite segments;
// outside the keys the first or last value is held. CurveAsset is the same curve as a named asset.
#pragma once

#include <vector>

#include "platform/data/DataAsset.h"

namespace fs {

struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);  // sorted by time
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  const std::vector<Keyframe>& keys() const { return _keys; }
  size_t length() const { return _keys.size(); }
  void AddKey(Keyframe key);  // keeps the keys sorted; a key at an existing time replaces it
  // Zero keys evaluate to 0; one key to its value. An infinite tangent between two keys is a step.
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> _keys;
};

class CurveAsset : public DataAsset {
  FS_DATA_ASSET(CurveAsset)

 public:
  AnimationCurve curve;
};

// A named list of texts (tips, messages) kept as data.
class TextSet : public DataAsset {
  FS_DATA_ASSET(TextSet)

 public:
  std::vector<std::string> texts;
};

}  // namespace fs
