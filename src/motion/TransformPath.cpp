/*
 * Maps a world point onto a polyline of transforms and derives the progress, direction and
 * rotation there. Calculate rests on FindPoint, which picks a segment and a distance along it; the
 * lengths before that segment and the total length then give the progress. No length is cached, so
 * a call measures the vertices where they now stand, and it throws when it reaches a destroyed
 * one.
 */
#include "motion/TransformPath.h"

#include "platform/core/Errors.h"

namespace fs {

namespace {
float SegmentLength(const TransformPath::Segment& s) {
  return Vector3::Distance(s.StartPoint->position(), s.EndPoint->position());
}
}  // namespace

Transform& TransformPath::Vertex(size_t index) const {
  Transform* t = _transforms.at(index).Get();
  if (!t) throw InvalidOperationException("A vertex of the path was destroyed");
  return *t;
}

TransformPath::Segment TransformPath::SegmentAt(size_t index) const { return {&Vertex(index), &Vertex(index + 1)}; }

float TransformPath::TotalLength() const {
  float total = 0;
  for (Segment s : GetAllSegments()) total += SegmentLength(s);
  return total;
}

void TransformPath::FindPoint(Vector3 point, int& baseIndex, float& leftLength, Vector3& correctedPoint) const {
  // The iterators refer to the path and not to the range, so they can come from two temporary
  // ranges.
  std::vector<Segment> segments(GetAllSegments().begin(), GetAllSegments().end());
  if (segments.empty()) {
    baseIndex = 0;
    leftLength = 0;
    correctedPoint = _transforms.empty() ? Vector3::zero() : Vertex(0).position();
    return;
  }

  size_t index = 0;
  float nearest = Mathf::Infinity;
  // The candidates are the segment starts, so the last vertex is not tried; on equal distance the
  // earlier segment wins.
  for (size_t i = 0; i < segments.size(); ++i) {
    float d = Vector3::Distance(point, segments[i].StartPoint->position());
    if (d < nearest) {
      nearest = d;
      index = i;
    }
  }

  Vector3 s = segments[index].StartPoint->position();
  Vector3 e = segments[index].EndPoint->position();
  float a1 = Vector3::Angle(point - s, e - s);
  float a2 = Vector3::Angle(point - e, s - e);

  if (a1 > 90.0f) {  // before the start: lay the distance from the junction back along the previous segment
    if (index > 0) {
      --index;
      Vector3 prevStart = segments[index].StartPoint->position();
      // The whole distance is used, not its projection. With vertices (0, 0, 0), (10, 0, 0), (10,
      // 0, 10) and the point (7, 0, -4), the distance to the second vertex is 5, so the result is
      // (5, 0, 0) on segment 0.
      correctedPoint = s + (prevStart - s).normalized() * Vector3::Distance(point, s);
      e = s;
      s = prevStart;
    } else {
      correctedPoint = s;
    }
  } else if (a2 > 90.0f) {  // beyond the end: lay it forward along the next segment
    if (index + 1 < segments.size()) {
      ++index;
      Vector3 nextEnd = segments[index].EndPoint->position();
      correctedPoint = e + (nextEnd - e).normalized() * Vector3::Distance(point, e);
      s = e;
      e = nextEnd;
    } else {
      correctedPoint = e;
    }
  } else {
    Vector3 u = (e - s).normalized();
    correctedPoint = s + u * Vector3::Dot(point - s, u);
  }

  // The branches move s and e together with index, so the distance counts from the start of the
  // segment finally chosen.
  leftLength = Vector3::Dot(correctedPoint - s, (e - s).normalized());
  baseIndex = static_cast<int>(index);
}

void TransformPath::Calculate(Vector3 point, Vector3& direction, float& normalized, Quaternion& angle,
                              Vector3& correctedPosition) const {
  if (_transforms.empty()) throw InvalidOperationException("Path Not Found");
  int baseIndex;
  float leftLength;
  FindPoint(point, baseIndex, leftLength, correctedPosition);
  const size_t base = static_cast<size_t>(baseIndex);

  float before = 0;
  size_t i = 0;
  for (Segment s : GetAllSegments()) {
    if (i++ >= base) break;
    before += SegmentLength(s);
  }
  float total = TotalLength();
  // The distance carried over a junction can exceed the neighbouring segment, so the ratio is
  // clamped. With two segments of length 10, base 1 and leftLength 5 give 15 / 20 = 0.75.
  normalized = total > 0 ? Mathf::Clamp01((before + leftLength) / total) : 0.0f;

  if (base + 1 >= _transforms.size()) {  // no segment starts at the last vertex
    if (_transforms.size() >= 2) {
      direction = (Vertex(_transforms.size() - 1).position() - Vertex(_transforms.size() - 2).position()).normalized();
    } else {
      direction = Vector3::zero();
    }
    angle = Vertex(_transforms.size() - 1).rotation();
    return;
  }
  Transform& from = Vertex(base);
  Transform& to = Vertex(base + 1);
  direction = (to.position() - from.position()).normalized();
  float span = Vector3::Distance(from.position(), to.position());
  // Coinciding vertices have no span to divide by, so the blend stays at the start rotation.
  angle = Quaternion::Lerp(from.rotation(), to.rotation(), span > 0 ? Mathf::Clamp01(leftLength / span) : 0.0f);
}

Vector3 TransformPath::GetDirection(Vector3 point) const {
  Vector3 direction, corrected;
  float normalized;
  Quaternion angle;
  Calculate(point, direction, normalized, angle, corrected);
  return direction;
}

}  // namespace fs
