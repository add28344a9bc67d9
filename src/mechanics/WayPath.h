// The feed path a cartridge follows from the top of the magazine to the chamber mouth, and the
// configured records of the bolt carrier's feed and hold-open.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/data/DataChecked.h"

namespace fs {

struct WayPathPoint {
  Ref<Transform> point;
  float speedFactor = 1;  // its share of the handle's travel over the path
};

struct WayPath {
  Ref<Transform> startPoint;  // the cartridge's place on top of the magazine
  std::vector<WayPathPoint> pathPoints;

  float totalFactor() const;
  Transform* enterPoint() const { return pathPoints.empty() ? nullptr : pathPoints.back().point.Get(); }
  // World pose at t (0 at the start point, 1 at the chamber mouth).
  void CalculateValues(float t, Vector3& position, Quaternion& rotation) const;
  // Faults as fields under `prefix` ("loadBulletDetails.wayPath").
  void Check(const std::string& prefix, std::vector<DataFault>& faults) const;
};

struct ReturnDetails {
  bool lockedIfNoBullet = false;        // hold the bolt open when the feed is empty
  float lockedNormalizedOfHandle = 0;   // where it is held
};

struct LoadBulletDetails {
  Ref<Transform> innerBulletPoint;  // the cartridge in the chamber
  Ref<Transform> outerBulletPoint;  // how far a chambered cartridge rides back before it is thrown
  WayPath wayPath;
  float enterNormalizedOfBulletLoad = 0;         // not used by the carrier
  Vector2 loadStartAndEndNormalizedOfHandle;      // x: the next cartridge starts to rise; y: it reaches the mouth (x > y)
  float maxLockNormalized = 0;                    // forward of this the fed cartridge counts as chambered
};

}  // namespace fs
