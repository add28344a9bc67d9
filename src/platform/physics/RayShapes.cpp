#include "platform/physics/RayShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fs::detail {

bool RayBox(Vector3 o, Vector3 d, Vector3 half, float maxT, ShapeHit& hit) {
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - o[i]) / d[i];
    float t2 = (half[i] - o[i]) / d[i];
    float s = -1;  // entering through the negative face
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      sign = s;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  if (axis < 0 || tNear < 0 || tNear > maxT) return false;  // inside, behind or too far
  hit.t = tNear;
  hit.normal = Vector3::zero();
  hit.normal[axis] = sign;
  return true;
}

bool RaySphere(Vector3 o, Vector3 d, float radius, float maxT, ShapeHit& hit) {
  float b = Vector3::Dot(o, d);
  float c = Vector3::Dot(o, o) - radius * radius;
  if (c <= 0) return false;  // inside
  float disc = b * b - c;
  if (disc < 0) return false;
  float t = -b - std::sqrt(disc);
  if (t < 0 || t > maxT) return false;
  hit.t = t;
  hit.normal = (o + d * t).normalized();
  return true;
}

bool RayCapsule(Vector3 o, Vector3 d, float radius, float halfSegment, int axis, float maxT, ShapeHit& hit) {
  // Inside when the origin is within `radius` of the segment.
  Vector3 closest;
  closest[axis] = std::clamp(o[axis], -halfSegment, halfSegment);
  if ((o - closest).sqrMagnitude() <= radius * radius) return false;

  bool found = false;
  ShapeHit best;
  best.t = maxT;
  // The side: an infinite cylinder cut at the segment's ends.
  Vector3 op = o, dp = d;
  op[axis] = 0;
  dp[axis] = 0;
  float a = Vector3::Dot(dp, dp);
  if (a > 1e-12f) {
    float b = Vector3::Dot(op, dp);
    float c = Vector3::Dot(op, op) - radius * radius;
    float disc = b * b - a * c;
    if (disc >= 0) {
      float t = (-b - std::sqrt(disc)) / a;
      float along = o[axis] + d[axis] * t;
      if (t >= 0 && t <= best.t && std::fabs(along) <= halfSegment) {
        best.t = t;
        Vector3 p = o + d * t;
        p[axis] = 0;
        best.normal = p.normalized();
        found = true;
      }
    }
  }
  // The caps: the nearest entry into the union of the pieces is the nearest entry into one piece.
  for (float end : {-halfSegment, halfSegment}) {
    Vector3 c;
    c[axis] = end;
    ShapeHit h;
    if (RaySphere(o - c, d, radius, best.t, h)) {
      best = h;
      found = true;
    }
  }
  if (found) hit = best;
  return found;
}

}  // namespace fs::detail
