// Part: one hit zone of a target (head, centre, other), a component beside a collider. A hit
// reports the zone's points to whoever listens (its target).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "range/targets/HitTypes.h"

namespace fs::GamePlay {

class Part : public Component, public IDamagable {
  FS_COMPONENT(Part)

 public:
  float _points = 10;  // score and damage of one hit on this zone
  GamePlay::PartType _partType = GamePlay::PartType::Other;

  Event<Part*, float> Damaged;

  float Points() const { return _points; }
  GamePlay::PartType PartType() const { return _partType; }
  // Whether the zone's collider takes hits.
  bool Active() const;
  void SetActive(bool active);

  // The hit data is not needed: the zone's points are the same wherever it is hit.
  void Damage(Transform& parent, const DamageData& damage) override;
};

}  // namespace fs::GamePlay
