// Animation clips: keyframed curves on the local position, Euler rotation, scale, active flag and
// material colours of an object and its children, plus events at times that call an operation by
// name on the animated object's components. Clips are data assets.
//
// Curve properties: "localPosition.x|y|z", "localEulerAngles.x|y|z", "localScale.x|y|z", "active"
// (above 0.5 is active), "material.<colour property>.r|g|b|a" (the object's mesh renderer),
// "anchoredPosition.x|y" (the object's widget rectangle).
#pragma once

#include <string>
#include <vector>

#include "platform/data/AnimationCurve.h"
#include "platform/data/DataAsset.h"

namespace fs {

class SceneObject;

enum class WrapMode { Once, Loop, PingPong, ClampForever };

struct ClipCurve {
  std::string path;      // from the animated object, "" for itself, "slide/hammer" for a grandchild
  std::string property;  // see above
  AnimationCurve curve;
};

struct ClipEvent {
  enum class Parameter { None, Int, Float, String };
  float time = 0;
  std::string functionName;
  Parameter parameter = Parameter::None;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
};

class AnimationClip : public DataAsset {
  FS_DATA_ASSET(AnimationClip)

 public:
  WrapMode wrapMode = WrapMode::Once;
  float length = 0;  // 0: the time of the last key of any curve or event
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;

  float Length() const;
  // Poses `root` (and the children the curves name) as at `time`; curves whose target is missing are skipped.
  void SampleAnimation(SceneObject& root, float time) const;
  // Calls the events with from < time <= to on the components of `root` (from < 0 includes time 0).
  void FireEvents(SceneObject& root, float from, float to) const;
  // Clip time for a play time under the wrap mode.
  float WrapTime(float playTime) const;
};

}  // namespace fs
