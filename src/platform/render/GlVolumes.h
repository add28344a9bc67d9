// Volumes the renderer culls and fits with: world boxes of transformed meshes, a view's frustum
// planes, and the light's view-projection that fits the shadow map to what a camera sees.
#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace fs::gl {

struct Box {
  glm::vec3 min{1e30f}, max{-1e30f};
  bool empty() const { return min.x > max.x; }
  void Add(glm::vec3 p) { min = glm::min(min, p), max = glm::max(max, p); }
  void Add(const Box& b) {
    if (!b.empty()) Add(b.min), Add(b.max);
  }
};

// Pixels x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  void Add(const PixelRect& r);
  PixelRect Intersected(const PixelRect& r) const;
  bool Overlaps(const PixelRect& r) const { return !Intersected(r).empty(); }
};

// The rectangles with every overlapping pair joined into the rectangle around both, until none overlap.
std::vector<PixelRect> MergedOverlapping(std::vector<PixelRect> rects);

// The world box of a local box under an affine matrix.
Box Transformed(const glm::mat4& m, glm::vec3 lo, glm::vec3 hi);
// The six planes (inward normals) of a clip-space volume, from its view-projection matrix.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& viewProjection);
bool Outside(const std::array<glm::vec4, 6>& planes, const Box& b);
// The pixels of `viewport` a world box can cover under a view-projection, `margin` pixels wider
// on each side; the whole viewport when the box reaches behind the eye.
PixelRect ScreenBounds(const glm::mat4& viewProjection, const Box& b, const PixelRect& viewport, int margin);
// The light's view-projection over the receivers the camera sees (the eight corners of the view up
// to the shadow distance), cut to where the casters can shade, deep enough for every caster
// between them and the light, snapped to whole texels of a map `mapSize` wide. All zero when no
// shadow can fall in view.
glm::mat4 FitShadow(glm::vec3 lightDir, const std::array<glm::vec3, 8>& frustum, const Box& receivers,
                    const std::vector<Box>& casters, int mapSize);

}  // namespace fs::gl
