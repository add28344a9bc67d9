/*
 * Casts a ray and hands the impact to the damagable components on the hit object itself, not on
 * its parents. Casting and damaging are separate steps, so a caller can look without harm or deal
 * damage for a hit it already has.
 */
#include "range/targets/Shot.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "range/targets/HitTypes.h"

namespace fs::GamePlay {

std::optional<fs::RaycastHit> Cast(const Ray& ray, float maxDistance) {
  // Mask 513 is 1 + 512, bits 0 and 9. Trigger colliders are ignored, so they neither stop nor
  // take a bullet.
  return Physics::Raycast(ray, maxDistance, Constants::BULLET_BLOCKER_MASK, QueryTriggerInteraction::Ignore);
}

std::optional<fs::RaycastHit> Shoot(const Ray& ray, float maxDistance) {
  auto hit = Cast(ray, maxDistance);
  if (hit) DamageAt(*hit);
  return hit;
}

bool DamageAt(const fs::RaycastHit& hit) {
  Transform* where = hit.transform();
  if (!where) return false;
  // A handler may destroy components (a target dying): collect first, then call those still alive.
  std::vector<Ref<Component>> receivers;
  for (auto& c : where->sceneObject().components())
    if (dynamic_cast<IDamagable*>(c.get())) receivers.emplace_back(c.get());
  DamageData data{hit.point, hit.normal};
  for (auto& r : receivers)
    if (auto* d = dynamic_cast<IDamagable*>(r.Get())) d->Damage(*where, data);
  // Counts the receivers found before the calls, even if a handler destroyed some of them since.
  return !receivers.empty();
}

}  // namespace fs::GamePlay
