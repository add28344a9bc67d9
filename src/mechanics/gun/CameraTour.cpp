/*
 * Moves a position along a route frame by frame and hands it to a callback; the camera itself is
 * not touched here. Call samples the points and starts Tour, which awaits one leg after another,
 * reports the end and then destroys the object. Each step is the curve's value at the current
 * progress times speed times the frame time, and each leg finishes by reporting its exact end
 * point.
 */
#include "mechanics/gun/CameraTour.h"

#include <algorithm>
#include <cmath>

#include "mechanics/gun/TourPoints.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

namespace {
float MoveToward(float from, float to, float maxDelta) {
  if (std::fabs(to - from) <= maxDelta) return to;
  return from + (to > from ? maxDelta : -maxDelta);
}
}  // namespace

AutoInspector& AutoInspector::Create() {
  const SceneObject* tpl = Resources::HasCurrent() ? Resources::Current().Template(kTemplate) : nullptr;
  if (tpl) {
    SceneObject& made = Instantiate(*tpl, Vector3::zero(), Quaternion::identity());
    if (AutoInspector* i = made.GetComponent<AutoInspector>()) return *i;
    // The template held no AutoInspector, so its copy is removed before a bare one is built.
    Destroy(&made);
  }
  AutoInspector& bare = SceneObject::Create("AutoInspector").AddComponent<AutoInspector>();
  bare.beforeInspectCurve = bare.inspectCurve = bare.afterInspectCurve = AnimationCurve::Constant(0, 1, 1);
  return bare;
}

void AutoInspector::Call(Vector3 startPos, Vector3 endPos, AutoInspectPoints* points, std::function<void(Vector3)> onFollow,
                         std::function<void()> onFinished) {
  autoInspectPoints = points;
  // Without points the speed set beforehand stays in force.
  speed = points ? points->_speed : speed;
  // Sampled once: the tour follows where the points were when it began.
  std::vector<Vector3> at = points ? points->inspectPoints() : std::vector<Vector3>{};
  StartRoutine(Tour(startPos, endPos, std::move(at), std::move(onFollow), std::move(onFinished)));
}

Routine AutoInspector::Tour(Vector3 startPos, Vector3 endPos, std::vector<Vector3> points, std::function<void(Vector3)> onFollow,
                            std::function<void()> onFinished) {
  // Tour holds the points and callbacks by value: the legs take them by reference and run over
  // many frames, so they must live as long as this routine.
  if (points.empty()) {
    co_await Straight(startPos, endPos, beforeInspectCurve, onFollow);
  } else {
    co_await Straight(startPos, points.front(), beforeInspectCurve, onFollow);
    co_await Polyline(points, inspectCurve, onFollow);
    co_await Straight(points.back(), endPos, afterInspectCurve, onFollow);
  }
  if (onFinished) onFinished();
  Destroy(&sceneObject());
}

Routine AutoInspector::Straight(Vector3 a, Vector3 b, const AnimationCurve& curve, const std::function<void(Vector3)>& onFollow) {
  float target = (b - a).magnitude();
  // Equal ends would divide by zero; the loop below is then skipped too and b is reported at once.
  Vector3 u = target > 0 ? (b - a) / target : Vector3::zero();
  float d = 0, p = 0;
  // The leg stops at 95% and jumps to b, so a curve that falls to 0 at progress 1 cannot keep it
  // from ending.
  while (target > 0 && p < 0.95f) {
    d = MoveToward(d, target, curve.Evaluate(p) * speed * Time::deltaTime());
    p = d / target;
    if (onFollow) onFollow(a + u * d);
    co_await NextFrame{};
  }
  if (onFollow) onFollow(b);
}

Routine AutoInspector::Polyline(const std::vector<Vector3>& points, const AnimationCurve& curve,
                                const std::function<void(Vector3)>& onFollow) {
  std::vector<float> cumulative{0};
  for (size_t i = 1; i < points.size(); ++i) cumulative.push_back(cumulative.back() + (points[i] - points[i - 1]).magnitude());
  float total = cumulative.back(), d = 0;
  size_t k = 0;
  // A single point gives total 0, so the loop and its k + 1 accesses are skipped.
  while (std::fabs(total - d) > 0.01f) {
    d = MoveToward(d, total, curve.Evaluate(d / total) * speed * Time::deltaTime());
    while (k + 2 < points.size() && d > cumulative[k + 1]) ++k;
    // With cumulative lengths 0, 2, 5 and d = 3, k is 1 and seg is 3: the position is a third of
    // the way from points[1] to points[2].
    float seg = cumulative[k + 1] - cumulative[k];
    Vector3 at = seg > 0 ? points[k] + (points[k + 1] - points[k]) / seg * (d - cumulative[k]) : points[k + 1];
    if (onFollow) onFollow(at);
    co_await NextFrame{};
  }
  if (onFollow) onFollow(points.back());
}

FS_REGISTER_COMPONENT(AutoInspector) {
  type.Field("beforeInspectCurve", &AutoInspector::beforeInspectCurve)
      .Field("inspectCurve", &AutoInspector::inspectCurve)
      .Field("afterInspectCurve", &AutoInspector::afterInspectCurve);
}

}  // namespace fs
