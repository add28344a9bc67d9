// PullWithPushSmoother: turns a back-and-forth progress value (the bolt handle's travel) into a
// smoothed result that rises toward its maximum while pulling and falls toward its minimum while
// pushing. Small reversals inside the dead band, or above the push start bound, change nothing.
#pragma once

#include <optional>

#include "platform/core/Event.h"
#include "platform/core/Vector.h"

namespace fs {

class PullWithPushSmoother {
 public:
  // Pull: x = input where the first pull is recognised, y = input where pulling reaches the maximum.
  // Push: x = direction changes are recognised at or below it, y = input where pushing reaches the minimum.
  PullWithPushSmoother(Vector2 pullStartAndEndNormalized, Vector2 pushStartAndEndNormalized,
                       std::optional<Vector2> resultMinAndMaxNormalized = std::nullopt);

  Event<PullWithPushSmoother*> OnPullingOrPushingStateChanged;

  float changeDetectLowBound = 0.001f;

  Vector2 pullStartAndEndNormalized() const { return _pullStartAndEndNormalized; }
  Vector2 pushStartAndEndNormalized() const { return _pushStartAndEndNormalized; }
  Vector2 resultMinAndMaxNormalized() const { return _resultMinAndMaxNormalized; }
  float resultNormalized() const { return _resultNormalized; }
  void SetResultNormalized(float value) { _resultNormalized = value; }
  float normalized() const { return _normalized; }
  void SetNormalized(float value) { _normalized = value; }
  // Unset until the first pull; then true while pulling, false while pushing.
  std::optional<bool> pulling() const { return _pulling; }

  void Update(float normalized);

 private:
  void SetPulling(bool pulling);

  Vector2 _pullStartAndEndNormalized;
  Vector2 _pushStartAndEndNormalized;
  Vector2 _resultMinAndMaxNormalized;
  float _resultNormalized = 0;
  float _normalized = 0;
  float _lastNormalized = 0;
  float _pushOrPullStartNormalized = 0;
  float _reslutStartNormalized = 0;
  std::optional<bool> _pulling;
};

}  // namespace fs
