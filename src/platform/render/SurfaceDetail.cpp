/*
 * Computes tileable detail maps from formulas. Make asks LookOf for a pattern's height and
 * roughness functions, fills a grid with heights, then turns the differences between neighbouring
 * heights into normals and stores roughness in alpha. The height functions build on TiledNoise,
 * WoodRings or plain diagonals, and each must repeat over the tile, or the finished map would show
 * a seam. Randomness comes from Hash alone, so the same pattern, size and seed give the same
 * texture.
 */
#include "platform/render/SurfaceDetail.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace fs::SurfaceDetail {
namespace {

// Unsigned arithmetic wraps on overflow, which keeps the mixing well defined. The low 16 bits
// divided by 65535 give 0 to 1, both ends included.
float Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ seed * 83492791u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Fract(float x) { return x - std::floor(x); }

struct Look {
  float strength;  // height-to-slope scale
  std::function<float(float u, float v)> height;  // 0...1
  std::function<float(float u, float v, float h)> roughness;  // alpha: roughness scale / 2
};

Look LookOf(Pattern p, uint32_t seed) {
  switch (p) {
    // Few cells along u and many along v stretch the noise into streaks that run along u.
    case Pattern::Brushed:
      return {0.2f,
              [seed](float u, float v) { return 0.65f * TiledNoise(u, v, 4, 192, seed) + 0.35f * TiledNoise(u, v, 8, 384, seed + 1); },
              [](float, float, float h) { return 0.42f + 0.1f * (h - 0.5f); }};
    // Alpha stays between 0.58 and 0.66, which the shader's doubling turns into 1.16 to 1.32 times
    // the material's roughness.
    case Pattern::BeadBlasted:
      return {0.9f,
              [seed](float u, float v) { return 0.6f * TiledNoise(u, v, 96, 96, seed) + 0.4f * TiledNoise(u, v, 192, 192, seed + 1); },
              [](float, float, float h) { return 0.62f + 0.08f * (h - 0.5f); }};
    case Pattern::Stipple:
      return {1.6f,
              [seed](float u, float v) {
                float n = TiledNoise(u, v, 40, 40, seed);
                // Noise up to 0.45 becomes flat ground and from 0.75 a flat top, with a smooth
                // flank between: 0.6 gives t = 0.5 and adds 0.4 to the height.
                float t = std::clamp((n - 0.45f) / 0.3f, 0.0f, 1.0f);
                return 0.8f * t * t * (3 - 2 * t) + 0.2f * TiledNoise(u, v, 128, 128, seed + 1);
              },
              [](float, float, float h) { return 0.56f - 0.08f * h; }};  // dimple tops worn smoother
    case Pattern::WoodGrain:
      return {0.7f,
              [seed](float u, float v) { return 0.7f * WoodRings(u, v, seed) + 0.3f * TiledNoise(u, v, 8, 160, seed + 2); },
              [](float, float, float h) { return 0.44f + 0.12f * (1 - h); }};
    case Pattern::Knurled:
      return {2.5f,
              [](float u, float v) {
                const float n = 24;  // ridges per tile in each diagonal
                // Each diagonal runs from -1 to 1 across a ridge. Where both are 0 the height is
                // 1, a pyramid's tip; where either reaches -1 it is 0. A whole n keeps the tile
                // seamless.
                float a = Fract((u + v) * n) * 2 - 1, b = Fract((u - v) * n) * 2 - 1;
                return 1 - std::max(std::fabs(a), std::fabs(b));
              },
              [](float, float, float h) { return 0.45f + 0.15f * (1 - h); }};  // grime in the valleys
  }
  // A value outside the enum gets zero strength and alpha 0.5: a flat normal and unchanged
  // roughness.
  return {0, [](float, float) { return 0.0f; }, [](float, float, float) { return 0.5f; }};
}

}  // namespace

float TiledNoise(float u, float v, int cellsU, int cellsV, uint32_t seed) {
  float x = u * static_cast<float>(cellsU), y = v * static_cast<float>(cellsV);
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // C++'s % keeps the sign, so cells are added before the second %: with 4 cells, -1 becomes 3 and
  // 4 becomes 0. The cell counts must be positive.
  auto at = [&](int ix, int iy) { return Hash(((ix % cellsU) + cellsU) % cellsU, ((iy % cellsV) + cellsV) % cellsV, seed); };
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

float WoodRings(float u, float v, uint32_t seed) {
  float bend = TiledNoise(u, v, 3, 3, seed) * 0.8f + TiledNoise(u, v, 6, 6, seed + 1) * 0.2f;
  // 14 is a whole number of rings, so the sine ends a tile where it began; a fractional count
  // would break the seam.
  return 0.5f + 0.5f * std::sin((v * 14.0f + bend * 3.0f) * 6.28318f);
}

const char* NameOf(Pattern p) {
  switch (p) {
    case Pattern::Brushed: return "detail/brushed";
    case Pattern::BeadBlasted: return "detail/bead_blasted";
    case Pattern::Stipple: return "detail/stipple";
    case Pattern::WoodGrain: return "detail/wood_grain";
    case Pattern::Knurled: return "detail/knurled";
  }
  return "detail/unknown";
}

std::shared_ptr<Texture2D> Make(Pattern pattern, int size, uint32_t seed) {
  Look look = LookOf(pattern, seed);
  std::vector<float> h(static_cast<size_t>(size * size));
  auto uv = [size](int i) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(size); };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) h[static_cast<size_t>(y * size + x)] = look.height(uv(x), uv(y));
  // Wraps one texel past an edge to the opposite side, so normals at the border match the next
  // tile.
  auto at = [&](int x, int y) { return h[static_cast<size_t>(((y + size) % size) * size + (x + size) % size)]; };
  auto tex = std::make_shared<Texture2D>(size, size);
  tex->name = NameOf(pattern);
  tex->mipmaps = true;
  const float scale = look.strength;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Half the difference between the two neighbours is the slope per texel. With strength 2.5,
      // neighbours at 0.7 and 0.3 give dx = 0.5; if dy is 0, the normal's x is about -0.447 and
      // red about 0.28.
      float dx = (at(x + 1, y) - at(x - 1, y)) * 0.5f * scale, dy = (at(x, y + 1) - at(x, y - 1)) * 0.5f * scale;
      float len = std::sqrt(dx * dx + dy * dy + 1);
      float rough = std::clamp(look.roughness(uv(x), uv(y), at(x, y)), 0.0f, 1.0f);
      tex->SetPixel(x, y, Color{(-dx / len) * 0.5f + 0.5f, (-dy / len) * 0.5f + 0.5f, (1 / len) * 0.5f + 0.5f, rough});
    }
  tex->Apply();
  return tex;
}

}  // namespace fs::SurfaceDetail
