// ShotReview: what one stage's shooting looked like, for the game-over panel: every round fired
// while the game ran, the hits among them with the zone and the spot on the target's card, and the
// time of the first hit. The spots are in the card's own frame (metres, x across, y up from its
// foot), so the plot is true however the target stood or swung when it was hit.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Vector.h"
#include "range/targets/HitTypes.h"

namespace fs {
struct RaycastHit;
}

namespace fs::GamePlay {

struct HitMark {
  PartType zone = PartType::Other;
  Vector2 onCard;  // metres in the card's frame
};

class ShotReview {
 public:
  // Spots kept for the plot; later hits still count in every figure but are not drawn.
  static constexpr int MaxMarks = 100;

  // One round fired `secondsIntoGame` after the start, and where it landed (none: a miss).
  void Record(float secondsIntoGame, const std::optional<HitMark>& hit);

  int Shots() const { return _shots; }
  int Hits() const { return _hits; }
  int Misses() const { return _shots - _hits; }
  int HitsIn(PartType zone) const;
  // Hits / shots; none before the first round.
  std::optional<float> Accuracy() const;
  // Head hits / hits; none before the first hit.
  std::optional<float> HeadShare() const;
  std::optional<float> FirstHitSeconds() const { return _firstHit; }
  const std::vector<HitMark>& Marks() const { return _marks; }
  int UnplottedHits() const { return _hits - static_cast<int>(_marks.size()); }

 private:
  int _shots = 0;
  int _hits = 0;
  int _hitsByZone[3] = {0, 0, 0};
  std::optional<float> _firstHit;
  std::vector<HitMark> _marks;
};

// The mark of a ray's hit when it met a target's zone: the zone's kind and the point in the frame of
// the card that carries the zones (the zone's parent); none for anything else (a wall, the ground).
std::optional<HitMark> HitMarkOf(const RaycastHit& hit);

}  // namespace fs::GamePlay
