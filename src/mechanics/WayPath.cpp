/*
 * Turns one progress value into a world pose on a chain of straight segments, and checks how that
 * chain is configured. The speed factors are weights: a segment takes its factor's share of the
 * progress whatever its length in space, so a larger factor keeps the cartridge there for more of
 * the travel. Nothing is cached, so moved points and changed factors count at the next call.
 * CalculateValues needs startPoint and the path points to be set; Check reports the ones that are
 * not.
 */
#include "mechanics/WayPath.h"

#include "platform/core/Mathf.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

float WayPath::totalFactor() const {
  float sum = 0;
  for (auto& p : pathPoints) sum += p.speedFactor;
  return sum;
}

void WayPath::CalculateValues(float t, Vector3& position, Quaternion& rotation) const {
  // With factors 1 and 3 the total is 4; t = 0.5 gives target 2, which lies in the second segment
  // (1 to 4), so u is 1/3 of the way from the first point to the second.
  float target = totalFactor() * t;
  float sum = 0;
  for (size_t i = 0; i < pathPoints.size(); ++i) {
    sum += pathPoints[i].speedFactor;
    // Strictly greater, so a target on a boundary belongs to the next segment at u = 0. At t = 1
    // no sum exceeds the target and the last pose is used.
    if (sum > target) {
      const Transform& from = i == 0 ? *startPoint : *pathPoints[i - 1].point;
      const Transform& to = *pathPoints[i].point;
      float u = Mathf::InverseLerp(sum - pathPoints[i].speedFactor, sum, target);
      position = Vector3::Lerp(from.position(), to.position(), u);
      rotation = Quaternion::Lerp(from.rotation(), to.rotation(), u);
      return;
    }
  }
  const Transform& last = pathPoints.empty() ? *startPoint : *pathPoints.back().point;
  position = last.position();
  rotation = last.rotation();
}

void WayPath::Check(const std::string& prefix, std::vector<DataFault>& faults) const {
  if (!startPoint) faults.push_back({prefix + ".startPoint", "the feed path has no start point"});
  if (pathPoints.empty()) {
    faults.push_back({prefix + ".pathPoints", "the feed path has no points: a cartridge cannot reach the chamber"});
    return;
  }
  const Transform* previous = startPoint.Get();
  for (size_t i = 0; i < pathPoints.size(); ++i) {
    std::string field = prefix + ".pathPoints[" + std::to_string(i) + "]";
    const WayPathPoint& p = pathPoints[i];
    // Written as a negation so that NaN is reported too.
    if (!(p.speedFactor > 0)) faults.push_back({field + ".speedFactor", "a share of the travel must be above 0"});
    if (!p.point) {
      faults.push_back({field + ".point", "the point is not set"});
      // The next point then skips the repeat test, having nothing to be compared with.
      previous = nullptr;
      continue;
    }
    if (previous && previous->position() == p.point->position())
      faults.push_back({field + ".point", "the point repeats the one before it: a segment of no length"});
    previous = p.point.Get();
  }
}

FS_REGISTER_RECORD(WayPathPoint) { type.Field("point", &WayPathPoint::point).Field("speedFactor", &WayPathPoint::speedFactor); }
FS_REGISTER_RECORD(WayPath) { type.Field("startPoint", &WayPath::startPoint).Field("pathPoints", &WayPath::pathPoints); }
FS_REGISTER_RECORD(ReturnDetails) {
  type.Field("lockedIfNoBullet", &ReturnDetails::lockedIfNoBullet)
      .Field("lockedNormalizedOfHandle", &ReturnDetails::lockedNormalizedOfHandle);
}
FS_REGISTER_RECORD(LoadBulletDetails) {
  type.Field("innerBulletPoint", &LoadBulletDetails::innerBulletPoint)
      .Field("outerBulletPoint", &LoadBulletDetails::outerBulletPoint)
      .Field("wayPath", &LoadBulletDetails::wayPath)
      .Field("enterNormalizedOfBulletLoad", &LoadBulletDetails::enterNormalizedOfBulletLoad)
      .Field("loadStartAndEndNormalizedOfHandle", &LoadBulletDetails::loadStartAndEndNormalizedOfHandle)
      .Field("maxLockNormalized", &LoadBulletDetails::maxLockNormalized);
}

}  // namespace fs
