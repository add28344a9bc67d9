// One bullet as a ray: the nearest collider on the bullet layers takes the hit, and every damagable
// component on its object is told where. The range's gun fires through this; tests shoot with it.
#pragma once

#include <optional>

#include "platform/core/Ray.h"
#include "platform/physics/Physics.h"

namespace fs::GamePlay {

// What the ray meets first on the bullet layers within maxDistance, with no damage dealt.
std::optional<fs::RaycastHit> Cast(const Ray& ray, float maxDistance = Physics::Infinity);
// The hit, if the ray met anything within maxDistance (damaged or not).
std::optional<fs::RaycastHit> Shoot(const Ray& ray, float maxDistance = Physics::Infinity);
// Tells the damagable components of the hit object about the hit; false when there is none.
bool DamageAt(const fs::RaycastHit& hit);

}  // namespace fs::GamePlay
