/*
 * Builds transform matrices and applies them to points and directions. Inverse, product and the
 * perspective multiply go through GLM by copying sixteen floats, which needs no transposing
 * because both layouts are column-major.
 */
#include "platform/core/Matrix4x4.h"

#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

namespace fs {
namespace {
glm::mat4 ToGlm(const Matrix4x4& a) {
  glm::mat4 g;
  std::memcpy(&g[0][0], a.m.data(), sizeof(float) * 16);
  return g;
}
Matrix4x4 FromGlm(const glm::mat4& g) {
  Matrix4x4 a;
  std::memcpy(a.m.data(), &g[0][0], sizeof(float) * 16);
  return a;
}
}  // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion r, Vector3 s) {
  glm::mat4 rot = glm::mat4_cast(glm::quat(r.w, r.x, r.y, r.z));
  Matrix4x4 out = FromGlm(rot);
  // Scaling the columns of the rotation equals R * S, so a point is scaled first, then rotated,
  // then moved by the fourth column.
  for (int row = 0; row < 3; ++row) {
    out.m[static_cast<size_t>(0 * 4 + row)] *= s.x;
    out.m[static_cast<size_t>(1 * 4 + row)] *= s.y;
    out.m[static_cast<size_t>(2 * 4 + row)] *= s.z;
  }
  out.m[12] = p.x;
  out.m[13] = p.y;
  out.m[14] = p.z;
  return out;
}

Matrix4x4 Matrix4x4::inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  glm::vec4 r = ToGlm(*this) * glm::vec4(p.x, p.y, p.z, 1.0f);
  // A zero w is replaced by 1, which skips the divide.
  float w = r.w != 0.0f ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

// Ignores the bottom row, so it matches MultiplyPoint only when that row is 0, 0, 0, 1, as TRS
// leaves it.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) { return FromGlm(ToGlm(a) * ToGlm(b)); }

}  // namespace fs
