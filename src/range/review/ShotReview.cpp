/*
 * Tallies a stage's rounds one Record call at a time and derives the shares from those counts on
 * request. HitMarkOf turns a physics hit into the mark that Record takes.
 */
#include "range/review/ShotReview.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "range/targets/Part.h"

namespace fs::GamePlay {

void ShotReview::Record(float secondsIntoGame, const std::optional<HitMark>& hit) {
  ++_shots;
  if (!hit) return;
  ++_hits;
  int zone = static_cast<int>(hit->zone);
  // A zone kind outside 0 to 2 still counts as a hit, but in no zone.
  if (zone >= 0 && zone < 3) ++_hitsByZone[zone];
  // An unusable time is stored as 0, so the first hit stays marked as seen and a later one cannot
  // take its place.
  if (!_firstHit) _firstHit = std::isfinite(secondsIntoGame) && secondsIntoGame > 0 ? secondsIntoGame : 0.0f;
  if (static_cast<int>(_marks.size()) < MaxMarks) _marks.push_back(*hit);
}

int ShotReview::HitsIn(PartType zone) const {
  int index = static_cast<int>(zone);
  return index >= 0 && index < 3 ? _hitsByZone[index] : 0;
}

std::optional<float> ShotReview::Accuracy() const {
  if (_shots == 0) return std::nullopt;
  return static_cast<float>(_hits) / static_cast<float>(_shots);
}

std::optional<float> ShotReview::HeadShare() const {
  if (_hits == 0) return std::nullopt;
  return static_cast<float>(HitsIn(PartType::Head)) / static_cast<float>(_hits);
}

std::optional<HitMark> HitMarkOf(const RaycastHit& hit) {
  Transform* where = hit.transform();
  Part* part = where ? where->sceneObject().GetComponent<Part>() : nullptr;
  if (!part) return std::nullopt;
  // A part without a parent serves as its own card.
  const Transform* card = where->parent() ? where->parent() : where;
  Vector3 local = card->InverseTransformPoint(hit.point);
  return HitMark{part->PartType(), {local.x, local.y}};
}

}  // namespace fs::GamePlay
