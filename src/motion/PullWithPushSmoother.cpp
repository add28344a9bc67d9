/*
 * Follows one input value through alternating pulls and pushes and moves a result between its
 * bounds. Update waits for the first pull, then looks for a turn, then advances the result if the
 * input went further the current way. Each turn stores the input and result of that moment as the
 * new start, so the result continues without a jump.
 */
#include "motion/PullWithPushSmoother.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace fs {

namespace {
// A zero or negative span gives no progress instead of a bad division. A push travels negatively,
// hence fabs.
float Progress(float travelled, float span) { return span < 1e-11f ? 0.0f : std::fabs(travelled / span); }
}  // namespace

PullWithPushSmoother::PullWithPushSmoother(Vector2 pullStartAndEndNormalized, Vector2 pushStartAndEndNormalized,
                                           std::optional<Vector2> resultMinAndMaxNormalized)
    : _pullStartAndEndNormalized(pullStartAndEndNormalized),
      _pushStartAndEndNormalized(pushStartAndEndNormalized),
      _resultMinAndMaxNormalized(resultMinAndMaxNormalized.value_or(Vector2{0, 1})) {}

void PullWithPushSmoother::SetPulling(bool pulling) {
  bool changed = _pulling != pulling;
  _pulling = pulling;
  if (changed) OnPullingOrPushingStateChanged.Invoke(this);
}

void PullWithPushSmoother::Update(float n) {
  _normalized = n;

  if (!_pulling) {
    _lastNormalized = n;
    if (n < _pullStartAndEndNormalized.x) return;
    _pushOrPullStartNormalized = n;
    _reslutStartNormalized = _resultNormalized;
    SetPulling(true);
  }

  const bool mayTurn = n <= _pushStartAndEndNormalized.x;  // both directions use the push start bound
  // _lastNormalized holds the furthest input in the current direction, so a slow reversal adds up
  // over calls until it passes the bound.
  if (*_pulling && _lastNormalized - n > changeDetectLowBound && mayTurn) {
    _lastNormalized = _pushOrPullStartNormalized = n;
    _reslutStartNormalized = _resultNormalized;
    SetPulling(false);
  } else if (!*_pulling && n - _lastNormalized > changeDetectLowBound && mayTurn) {
    _lastNormalized = _pushOrPullStartNormalized = n;
    _reslutStartNormalized = _resultNormalized;
    SetPulling(true);
  }

  if (*_pulling && n > _lastNormalized) {
    // A pull that starts at 0.2 and ends at 1.0 is halfway at 0.6, since 0.4 / 0.8 = 0.5.
    float f = Progress(n - _pushOrPullStartNormalized, _pullStartAndEndNormalized.y - _pushOrPullStartNormalized);
    _resultNormalized = Mathf::Lerp(_reslutStartNormalized, _resultMinAndMaxNormalized.y, f);
    _lastNormalized = n;
  } else if (!*_pulling && n < _lastNormalized) {
    float f = Progress(n - _pushOrPullStartNormalized, _pushOrPullStartNormalized - _pushStartAndEndNormalized.y);
    _resultNormalized = Mathf::Lerp(_reslutStartNormalized, _resultMinAndMaxNormalized.x, f);
    _lastNormalized = n;
  }
}

}  // namespace fs
