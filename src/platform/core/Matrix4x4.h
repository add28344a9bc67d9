// Column-major 4x4 matrix for transforms and cameras.
#pragma once

#include <array>

#include "platform/core/Quaternion.h"

namespace fs {

struct Matrix4x4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  Matrix4x4 inverse() const;
  float operator()(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  Vector3 MultiplyPoint(Vector3 p) const;       // with translation and perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;    // affine: with translation
  Vector3 MultiplyVector(Vector3 v) const;      // without translation
  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
};

}  // namespace fs
