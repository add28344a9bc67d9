/*
 * Passes a hit on as an event with the zone's points, and uses the colliders' enabled flag as the
 * zone's own on/off state, so no second flag has to be kept in step.
 */
#include "range/targets/Part.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace fs::GamePlay {

bool Part::Active() const {
  auto* collider = GetComponent<Collider>();
  return collider && collider->enabled();
}

void Part::SetActive(bool active) {
  for (Collider* collider : sceneObject().GetComponents<Collider>()) collider->SetEnabled(active);
}

void Part::Damage(Transform&, const DamageData&) { Damaged.Invoke(this, Points()); }

FS_REGISTER_COMPONENT(Part) {
  type.Enum<GamePlay::PartType>({{"Head", PartType::Head}, {"Center", PartType::Center}, {"Other", PartType::Other}});
  type.Field("_points", &Part::_points).Field("_partType", &Part::_partType);
}

}  // namespace fs::GamePlay
