#include "platform/render/RenderView.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace fs {

Matrix4x4 RenderView::Projection(float aspect) const {
  // Camera space looks down +Z; clip space wants the OpenGL convention (-Z forward), so z is negated
  // inside the matrix.
  Matrix4x4 p;
  p.m.fill(0);
  float n = nearClip, f = farClip;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect;
    p.m[0] = 1 / w;
    p.m[5] = 1 / h;
    p.m[10] = 2 / (f - n);
    p.m[14] = -(f + n) / (f - n);
    p.m[15] = 1;
  } else {
    float t = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    p.m[0] = t / aspect;
    p.m[5] = t;
    p.m[10] = (f + n) / (f - n);
    p.m[11] = 1;
    p.m[14] = -2 * f * n / (f - n);
  }
  return p;
}

}  // namespace fs
