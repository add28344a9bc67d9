// What a bullet meets on the range: the zone kinds and scoring classes, the collision layers and
// masks the shot's ray cast uses, and the interface of anything a bullet can damage.
#pragma once

#include <optional>

#include "platform/core/Vector.h"

namespace fs {
class Transform;
}

namespace fs::GamePlay {

enum class PartType { Head = 0, Center = 1, Other = 2 };

// Scoring class of a kill (read by the range game).
enum class SpecialShot { None = 0, HeadShot = 1, Perfect = 2 };
// A kill through the head is a head shot, through the centre a perfect shot.
constexpr SpecialShot SpecialShotOf(PartType killedBy) {
  return killedBy == PartType::Head ? SpecialShot::HeadShot
         : killedBy == PartType::Center ? SpecialShot::Perfect
                                        : SpecialShot::None;
}

enum class Layer { Default = 0, Target = 9, Weapon = 10 };  // Weapon: the first-person gun and hands, drawn by the weapon camera only

struct Constants {
  static constexpr int BULLET_BLOCKER_MASK = 513;  // layers 0 and 9: what a bullet ray can hit
  static constexpr int INTRACTABLE_MASK = 512;     // layer 9 only: targets
  static constexpr float WORLD_WIDTH = 6.26f;
};

// Passed with a hit; a caller that knows nothing about the surface leaves both out.
struct DamageData {
  std::optional<Vector3> DamagePoint;  // world point of impact
  std::optional<Vector3> Normal;       // surface normal there
};

class IDamagable {
 public:
  virtual ~IDamagable() = default;
  // `parent` is the transform of the collider that was hit.
  virtual void Damage(Transform& parent, const DamageData& damage) = 0;
};

}  // namespace fs::GamePlay
