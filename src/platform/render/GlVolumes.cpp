#include "platform/render/GlVolumes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace fs::gl {

Box Transformed(const glm::mat4& m, glm::vec3 lo, glm::vec3 hi) {
  glm::vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
  glm::vec3 wc = glm::vec3(m * glm::vec4(c, 1));
  glm::mat3 a(m);
  glm::vec3 we = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
  return {wc - we, wc + we};
}

void PixelRect::Add(const PixelRect& r) {
  if (r.empty()) return;
  if (empty()) {
    *this = r;
    return;
  }
  x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0), x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
}

PixelRect PixelRect::Intersected(const PixelRect& r) const {
  return {std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1), std::min(y1, r.y1)};
}

std::vector<PixelRect> MergedOverlapping(std::vector<PixelRect> rects) {
  std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects.size() && !merged; ++j)
        if (rects[i].Overlaps(rects[j])) {
          rects[i].Add(rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
  }
  return rects;
}

PixelRect ScreenBounds(const glm::mat4& vp, const Box& b, const PixelRect& viewport, int margin) {
  if (b.empty()) return {};
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    glm::vec4 c = vp * glm::vec4((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z, 1);
    if (c.w <= 1e-6f) return viewport;  // behind the eye: its projection has no bounds
    glm::vec2 ndc = glm::vec2(c) / c.w;
    lo = glm::min(lo, ndc), hi = glm::max(hi, ndc);
  }
  const float w = static_cast<float>(viewport.x1 - viewport.x0), h = static_cast<float>(viewport.y1 - viewport.y0);
  auto px = [&](float ndc, float size, int origin) { return static_cast<float>(origin) + (ndc * 0.5f + 0.5f) * size; };
  // Held to the viewport before turning into integers: far-off corners project anywhere.
  PixelRect r{static_cast<int>(std::floor(std::max(px(lo.x, w, viewport.x0), -1e6f))) - margin,
              static_cast<int>(std::floor(std::max(px(lo.y, h, viewport.y0), -1e6f))) - margin,
              static_cast<int>(std::ceil(std::min(px(hi.x, w, viewport.x0), 1e6f))) + margin,
              static_cast<int>(std::ceil(std::min(px(hi.y, h, viewport.y0), 1e6f))) + margin};
  return r.Intersected(viewport);
}

std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& vp) {
  glm::vec4 r0(vp[0][0], vp[1][0], vp[2][0], vp[3][0]), r1(vp[0][1], vp[1][1], vp[2][1], vp[3][1]);
  glm::vec4 r2(vp[0][2], vp[1][2], vp[2][2], vp[3][2]), r3(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
  return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Outside(const std::array<glm::vec4, 6>& planes, const Box& b) {
  glm::vec3 c = (b.min + b.max) * 0.5f, e = (b.max - b.min) * 0.5f;
  for (const glm::vec4& p : planes) {
    glm::vec3 n(p);
    if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0) return true;
  }
  return false;
}

// The light's view-projection that covers what the camera sees of the receivers (up to the shadow
// distance), deep enough to hold every caster between them and the light, snapped to whole texels
// so edges do not crawl as the camera moves.
glm::mat4 FitShadow(glm::vec3 lightDir, const std::array<glm::vec3, 8>& frustum, const Box& receivers,
                    const std::vector<Box>& casters, int mapSize) {
  glm::vec3 f = glm::normalize(lightDir);
  glm::vec3 up = std::fabs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  glm::mat4 lightView = glm::lookAt(glm::vec3(0), f, up);  // right-handed: looks down -Z
  Box view, recv;
  for (glm::vec3 p : frustum) view.Add(glm::vec3(lightView * glm::vec4(p, 1)));
  for (int i = 0; i < 8; ++i) {
    glm::vec3 p((i & 1) ? receivers.max.x : receivers.min.x, (i & 2) ? receivers.max.y : receivers.min.y,
                (i & 4) ? receivers.max.z : receivers.min.z);
    recv.Add(glm::vec3(lightView * glm::vec4(p, 1)));
  }
  Box fit;
  fit.min = glm::max(view.min, recv.min);
  fit.max = glm::min(view.max, recv.max);
  if (fit.empty()) return glm::mat4(0);
  // Casters outside the fitted rectangle still shade it when they sit between it and the light.
  // Shadows fall along the light, so no shadow lies outside the casters' own rectangle: the map
  // needs to cover only that part (a small part on a large floor gets every texel).
  float nearZ = fit.max.z;
  Box shadowing;
  for (const Box& c : casters) {
    Box lc;
    for (int i = 0; i < 8; ++i)
      lc.Add(glm::vec3(lightView * glm::vec4((i & 1) ? c.max.x : c.min.x, (i & 2) ? c.max.y : c.min.y,
                                             (i & 4) ? c.max.z : c.min.z, 1)));
    if (lc.max.x < fit.min.x || lc.min.x > fit.max.x || lc.max.y < fit.min.y || lc.min.y > fit.max.y) continue;
    nearZ = std::max(nearZ, lc.max.z);
    shadowing.Add(lc);
  }
  if (shadowing.empty()) return glm::mat4(0);
  fit.min = glm::vec3(glm::max(glm::vec2(fit.min), glm::vec2(shadowing.min)), fit.min.z);
  fit.max = glm::vec3(glm::min(glm::vec2(fit.max), glm::vec2(shadowing.max)), fit.max.z);
  float texel = std::max(fit.max.x - fit.min.x, fit.max.y - fit.min.y) / static_cast<float>(mapSize);
  texel = std::max(texel, 1e-5f);
  float side = texel * static_cast<float>(mapSize);
  glm::vec2 lo = glm::floor(glm::vec2(fit.min) / texel) * texel;
  float pad = (fit.max.z - fit.min.z) * 0.01f + 0.01f;
  glm::mat4 proj = glm::ortho(lo.x, lo.x + side, lo.y, lo.y + side, -nearZ - pad, -fit.min.z + pad);
  return proj * lightView;
}

}  // namespace fs::gl
