/*
 * Holds helpers for clamping a point to a segment, choosing an angle's turn and playing a sound,
 * and registers the drag axis names during static initialization.
 */
#include "mechanics/MechanicsUtils.h"

#include <algorithm>
#include <cmath>

#include "motion/Utils.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/TypeRegistry.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace fs::Utils {

std::optional<Vector3> VecClamp(Vector3 current, Vector3 first, Vector3 second, float toleranceDegrees) {
  if (current == first || current == second) return current;
  Vector3 d1 = current - first, d2 = current - second;
  float angle = Vector3::Angle(d1, d2);
  // Between the ends the two offsets oppose each other (180 degrees), beyond an end they agree
  // (0); angles in between mean the point is off the line.
  if (!(angle >= 180.0f - toleranceDegrees) && !(angle <= toleranceDegrees)) return std::nullopt;
  float dot = Vector3::Dot(d1, d2);
  if (dot < 0) return current;
  if (dot == 0) return std::nullopt;
  // With first at 0 and second at 10, a point at 12 gives second and one at -3 gives first.
  return Vector3::Dot((second - first).normalized(), d1.normalized()) > 0 ? second : first;
}

float UnwrapAngle(float degrees, float a, float b) {
  float lo = std::min(a, b), hi = std::max(a, b);
  float best = degrees, bestGap = INFINITY;
  for (int turns = -2; turns <= 2; ++turns) {
    float candidate = degrees + 360.0f * static_cast<float>(turns);
    float gap = candidate < lo ? lo - candidate : (candidate > hi ? candidate - hi : 0.0f);
    // Strictly less, so a tie keeps the lower turn. For 350 and the range -20 to 30, the candidate
    // -10 has gap 0 and wins.
    if (gap < bestGap) {
      bestGap = gap;
      best = candidate;
    }
  }
  return best;
}

void PlaySound(const AudioClip* clip, float pitch) {
  if (!clip) return;
  Camera* camera = Camera::main();
  if (AudioSource* s = AudioSource::PlayClipAtPoint(clip, camera ? camera->transform().position() : Vector3{}))
    s->pitch = pitch;
}

}  // namespace fs::Utils

namespace fs {
namespace {
// The drag axes as the parts' data names them.
[[maybe_unused]] const bool kDirectionNames = [] {
  EnumInfo info;
  info.name = "TransformDirection";
  info.members = {{"UP", 0}, {"DOWN", 1}, {"LEFT", 2}, {"RIGHT", 3}, {"FORWARD", 4}, {"BACKWARD", 5}};
  TypeRegistry::Global().AddEnum(typeid(TransformDirection), std::move(info));
  return true;
}();
}  // namespace
}  // namespace fs
