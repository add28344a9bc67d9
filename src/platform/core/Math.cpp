// Out-of-line vector, quaternion and colour operations; GLM does the quaternion algebra.
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"

namespace fs {
namespace {
// The glm::quat constructor takes w first, while Quaternion lists it last.
glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

// Brings an angle into [0, 360): -90 becomes 270 and 725 becomes 5.
float WrapDegrees(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;  // fmod of tiny negatives can land on 360
  return d;
}
}  // namespace

// ---- Vector2 ----

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  Vector2 d = target - current;
  float dist = d.magnitude();
  // The zero test matters for a negative maxDelta, where coincident points would otherwise reach 0
  // / 0 below.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // Positive is counter-clockwise with y up: (1, 0) to (0, 1) gives +90. Opposite vectors have a
  // zero cross product, which Sign counts as positive, so they give +180.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

// ---- Vector3 ----

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float dist = d.magnitude();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sqr = Dot(onNormal, onNormal);
  // Epsilon is the smallest positive float, so only a squared length of exactly zero stops here.
  if (sqr < Mathf::Epsilon) return zero();
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sqr = v.sqrMagnitude();
  // Comparing squares keeps the square root for vectors that really need shortening.
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  // The axis only picks the sign; the size is the plain angle between the vectors, not one
  // measured around the axis.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

// ---- Quaternion ----

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  // A quaternion stores the half angle: 90 degrees about +Y gives about (0, 0.707, 0, 0.707).
  float half = deg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // The rightmost factor acts first, giving z, x, y. eulerAngles decodes this same order, so the
  // two must change together.
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r.sqrMagnitude() == 0.0f) return FromToRotation(Vector3::forward(), f);  // up parallel to forward
  // Recomputing up from the other two axes keeps the matrix orthogonal even when the given up is
  // tilted towards forward.
  Vector3 u = Vector3::Cross(f, r);
  glm::mat3 m(ToGlm(r), ToGlm(u), ToGlm(f));  // columns: the rotated x, y and z axes
  return Normalize(FromGlm(glm::quat_cast(m)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
  // glm::rotation expects unit vectors, hence the normalising above; for opposite vectors it picks
  // a perpendicular axis itself.
  return FromGlm(glm::rotation(ToGlm(a), ToGlm(b)));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float dot = std::fmin(std::fabs(Dot(a, b)), 1.0f);
  // Differences below about 0.16 degrees read as exactly 0, which makes RotateTowards finish on
  // its target.
  return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  // glm::slerp negates one input when the dot product is negative, so the blend takes the shorter
  // arc.
  return FromGlm(glm::slerp(ToGlm(a), ToGlm(b), t));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  // Flipping b keeps the rotation it stands for but blends along the shorter way round.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The step becomes a fraction of the whole turn: 30 degrees out of 90 gives t = 1/3. The cap at
  // 1 prevents overshoot.
  return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::Normalize(Quaternion q) {
  float m = std::sqrt(Dot(q, q));
  if (m < Mathf::Epsilon) return identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Vector3 Quaternion::eulerAngles() const {
  // Rotation matrix of R = Ry * Rx * Rz; read the angles back from its entries.
  glm::mat3 m = glm::mat3_cast(ToGlm(*this));  // m[col][row]
  // These names read row then column, while glm indexes column first, so m12 is m[2][1].
  float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1];
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float xr = std::asin(sx), yr, zr;
  // Near x = 90 or 270 the cosine of x vanishes and both atan2 calls below would get arguments
  // close to zero.
  if (std::fabs(sx) < 0.99999f) {
    yr = std::atan2(m02, m22);
    zr = std::atan2(m10, m11);
  } else {  // gimbal lock: fold the roll into the yaw
    // Only the combined turn about the vertical can be recovered: x 90, y 30, z 10 reads back as y
    // 20, z 0.
    yr = std::atan2(-m[0][2], m[0][0]);
    zr = 0.0f;
  }
  return {WrapDegrees(xr * Mathf::Rad2Deg), WrapDegrees(yr * Mathf::Rad2Deg), WrapDegrees(zr * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& deg, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  // Choosing the sign with w >= 0 keeps the reported angle within 0 to 180 degrees.
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  deg = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  float s = std::sqrt(std::fmax(0.0f, 1.0f - q.w * q.w));
  // s is the sine of the half angle. With almost no rotation the axis is undefined, so +X stands
  // in rather than a division by nearly zero.
  axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

// Expanded form of q * v * inverse(q), cheaper than two quaternion products. It holds for unit
// quaternions only.
Vector3 operator*(Quaternion q, Vector3 v) {
  Vector3 u{q.x, q.y, q.z};
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

// ---- Color ----

std::optional<Color> Color::FromHex(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Alpha starts at 1, so six digits give an opaque colour.
  float out[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Two digits make one channel: "80" is 8 * 16 + 0 = 128, or about 0.502.
    out[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{out[0], out[1], out[2], out[3]};
}

std::string Color::ToHexRGBA() const {
  auto byte = [](float v) { return static_cast<unsigned>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); };
  // Eight hex digits plus the terminating null.
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
  return buf;
}

}  // namespace fs
