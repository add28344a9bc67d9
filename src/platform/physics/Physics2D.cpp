/*
 * Answers 2D ray casts by testing every registered collider in turn. The static calls go to the
 * current physics world, which settles the trigger question and passes its collider list to
 * Cast2D. Boxes are tested in their own local space by RayRect, circles in world space. Transforms
 * are read during the cast, so moved colliders need no sync first.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ray2D.h"

namespace fs {

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

std::optional<RaycastHit2D> Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                               QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().Raycast2D(origin, direction, distance, layerMask, triggers);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                                QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().Raycast2DAll(origin, direction, distance, layerMask, triggers);
}

namespace detail {

namespace {

// Entry of the ray o + t·d into the box [lo, hi]; t = 0 when o is inside. Returns the local normal.
bool RayRect(Vector2 o, Vector2 d, Vector2 lo, Vector2 hi, float maxT, float& t, Vector2& n) {
  // Each axis narrows the span [tNear, tFar] in which the ray is inside. From (-2, 0) along (1, 0)
  // into a box of ±1, x gives 1 to 3, so t = 1 with normal (-1, 0).
  float tNear = 0, tFar = maxT;
  n = Vector2::zero();
  const float os[2] = {o.x, o.y}, ds[2] = {d.x, d.y}, los[2] = {lo.x, lo.y}, his[2] = {hi.x, hi.y};
  for (int i = 0; i < 2; ++i) {
    // Parallel to this pair of sides: dividing would blow up, and only the start position decides.
    if (std::fabs(ds[i]) < 1e-12f) {
      if (os[i] < los[i] || os[i] > his[i]) return false;
      continue;
    }
    float t1 = (los[i] - os[i]) / ds[i], t2 = (his[i] - os[i]) / ds[i];
    float s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    // From inside, t1 is not above 0 on either axis, so n stays zero and the caller must supply a
    // normal.
    if (t1 > tNear) {
      tNear = t1;
      n = i == 0 ? Vector2{s, 0} : Vector2{0, s};
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  t = tNear;
  return true;
}

}  // namespace

std::vector<RaycastHit2D> Cast2D(const std::vector<Collider2D*>& colliders, Vector2 origin, Vector2 direction,
                                 float distance, int layerMask, bool triggers, bool all) {
  std::vector<RaycastHit2D> hits;
  Vector2 d = direction.normalized();
  // A direction without length cannot be normalized to 1 and is refused here; the negated test
  // also refuses a NaN distance.
  if (d.sqrMagnitude() < 0.5f || !(distance >= 0)) return hits;
  for (Collider2D* c : colliders) {
    if (!Physics::LayerInMask(c->sceneObject().layer(), layerMask) || (c->isTrigger && !triggers)) continue;
    // In a nearest-only cast the best hit so far becomes the limit for the remaining colliders.
    float limit = all || hits.empty() ? distance : hits.front().distance;
    const Transform& tr = c->transform();
    float t = 0;
    Vector2 normal;
    bool hit = false;
    if (auto* box = dynamic_cast<BoxCollider2D*>(c)) {
      // In the box's own space the ray keeps its parameter, so t is the world distance.
      Matrix4x4 inv = tr.worldToLocalMatrix();
      // The ray is placed at the collider's own depth, so colliders at different Z are all
      // reachable.
      float z = tr.position().z;
      Vector3 lo3 = inv.MultiplyPoint3x4({origin.x, origin.y, z});
      Vector3 ld3 = inv.MultiplyVector({d.x, d.y, 0});
      Vector2 half{std::fabs(box->size.x) * 0.5f, std::fabs(box->size.y) * 0.5f};
      Vector2 ln;
      hit = RayRect({lo3.x, lo3.y}, {ld3.x, ld3.y}, box->offset - half, box->offset + half, limit, t, ln);
      if (hit) {
        // Normals go back through the inverse transpose.
        normal = t == 0 ? -d
                        : Vector2{inv(0, 0) * ln.x + inv(1, 0) * ln.y, inv(0, 1) * ln.x + inv(1, 1) * ln.y}.normalized();
      }
    } else if (auto* circle = dynamic_cast<CircleCollider2D*>(c)) {
      Vector3 s = tr.lossyScale();
      // Absolute values keep mirrored scales and negative radii usable.
      float r = std::fabs(circle->radius) * std::max(std::fabs(s.x), std::fabs(s.y));
      Vector3 c3 = tr.TransformPoint({circle->offset.x, circle->offset.y, 0});
      Vector2 oc = origin - Vector2{c3.x, c3.y};
      float b = Vector2::Dot(oc, d);
      float cc = Vector2::Dot(oc, oc) - r * r;
      if (cc <= 0) {
        hit = true;
        t = 0;
        normal = -d;
      } else {
        // d has length 1, so the quadratic is t² + 2bt + cc = 0. From (-3, 0) along (1, 0) to a
        // unit circle at the origin: b = -3, cc = 8, disc = 1, t = 2.
        float disc = b * b - cc;
        if (disc >= 0) {
          // The smaller root is the entry point; it is negative when the circle lies behind the
          // origin.
          t = -b - std::sqrt(disc);
          hit = t >= 0 && t <= limit;
          if (hit) normal = (oc + d * t).normalized();
        }
      }
    }
    if (!hit || t > limit) continue;
    RaycastHit2D h;
    h.collider = c;
    h.distance = t;
    h.point = origin + d * t;
    h.normal = normal;
    if (all || hits.empty())
      hits.push_back(h);
    else
      hits.front() = h;
  }
  // Hits at equal distance keep the order of the collider list.
  if (all) std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace detail
}  // namespace fs
