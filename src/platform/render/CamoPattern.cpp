/*
 * Paints a tileable texture in which every pixel is one of four pure class colours, and supplies
 * matching tints and names per style. An integer hash gives lattice values, ValueNoise blends
 * them, and Fbm sums octaves of that; GenerateCamoPattern thresholds the sums into a class index.
 * Nothing is kept between calls, so the result depends on the arguments alone. The class order
 * must stay in step with the member order of CamoPalette.
 */
#include "platform/render/CamoPattern.h"

#include <cmath>

namespace fs {
namespace {

uint32_t Hash(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps on overflow by definition, which keeps the values the same on every
  // platform.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Tileable value noise on a grid of `period` cells.
float ValueNoise(float x, float y, int period, uint32_t seed) {
  // floor, not a plain cast, so that negative coordinates go to the cell below rather than towards
  // zero.
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto at = [&](int ix, int iy) {
    // Wraps negative indices too: with period 4, -1 becomes 3. Index 4 becomes 0, so the last cell
    // blends into the first and the tile's edges meet.
    ix = ((ix % period) + period) % period;
    iy = ((iy % period) + period) % period;
    return static_cast<float>(Hash(ix, iy, seed) & 0xFFFF) / 65535.0f;
  };
  // The curve is flat at 0 and 1, which hides creases along cell borders.
  auto smooth = [](float t) { return t * t * (3 - 2 * t); };
  float sx = smooth(fx), sy = smooth(fy);
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Fractal noise in 0...1 over u, v in 0...1, tileable.
float Fbm(float u, float v, int basePeriod, int octaves, uint32_t seed, float stretchX = 1) {
  float sum = 0, amp = 1, norm = 0;
  int period = basePeriod;
  for (int o = 0; o < octaves; ++o) {
    // Each octave doubles the cells and halves the weight. Its own seed offset keeps the octaves
    // from repeating the same lattice values.
    sum += amp * ValueNoise(u * static_cast<float>(period) * stretchX, v * static_cast<float>(period),
                            static_cast<int>(static_cast<float>(period) * stretchX), seed + static_cast<uint32_t>(o) * 101u);
    norm += amp;
    amp *= 0.5f;
    period *= 2;
  }
  // Dividing by the total weight, 1.875 for four octaves, brings the sum back to 0...1 so that
  // fixed thresholds work for any octave count.
  return sum / norm;
}

const Color kClasses[4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

}  // namespace

std::shared_ptr<Texture2D> GenerateCamoPattern(CamoStyle style, int size, uint32_t seed) {
  auto tex = std::make_shared<Texture2D>(size, size);
  tex->name = CamoPatternName(style);
  // A size of 256 gives blocks of 5 pixels. Below 48 the quotient is 0, and the minimum of 1
  // prevents a division by zero further down.
  const int block = std::max(1, size / 48);  // the digital pattern's pixel size
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // u and v stop one pixel short of 1, because 1 is the first pixel of the next tile.
      float u = static_cast<float>(x) / static_cast<float>(size), v = static_cast<float>(y) / static_cast<float>(size);
      int cls = 0;
      switch (style) {
        case CamoStyle::Woodland:
        case CamoStyle::Desert:
        case CamoStyle::Snow: {
          // Independent blob layers painted over each other, like a printed pattern.
          float base = style == CamoStyle::Desert ? 3 : 4;
          // Different periods and seeds keep the three layers from lining up.
          float l1 = Fbm(u, v, static_cast<int>(base), 4, seed);
          float l2 = Fbm(u, v, static_cast<int>(base) + 1, 4, seed + 17);
          float l3 = Fbm(u, v, static_cast<int>(base) + 2, 4, seed + 43);
          cls = 1;
          // The order of the tests is the order of painting: l1 = 0.6 and l2 = 0.7 give 2, then 3,
          // unless l3 covers both.
          if (l1 > 0.55f) cls = 2;
          if (l2 > 0.60f) cls = 3;
          if (l3 > 0.66f) cls = 0;
          break;
        }
        case CamoStyle::Urban: {
          float l1 = Fbm(u, v, 5, 3, seed), l2 = Fbm(u, v, 6, 3, seed + 5);
          cls = l1 > 0.6f ? 0 : (l1 > 0.45f ? 1 : (l2 > 0.5f ? 2 : 3));
          break;
        }
        case CamoStyle::Tiger: {
          // Long horizontal stripes with ragged edges.
          float warp = Fbm(u, v, 4, 3, seed) * 0.35f;
          // Seven whole waves over v let the stripes continue across the tile's top and bottom;
          // the warp is itself tileable.
          float stripe = std::sin((v + warp) * 6.28318f * 7.0f);
          float fill = Fbm(u, v, 3, 2, seed + 9);
          cls = stripe > 0.45f ? 0 : (fill > 0.5f ? 1 : 2);
          if (stripe < -0.7f) cls = 3;
          break;
        }
        case CamoStyle::Digital: {
          // Snaps to the block's first pixel, so that a whole block shares one class: with blocks
          // of 5, x = 13 reads the noise at 10.
          float bu = static_cast<float>((x / block) * block) / static_cast<float>(size);
          float bv = static_cast<float>((y / block) * block) / static_cast<float>(size);
          float l1 = Fbm(bu, bv, 4, 4, seed), l2 = Fbm(bu, bv, 6, 3, seed + 3);
          cls = l1 > 0.62f ? 0 : (l1 > 0.5f ? 3 : (l2 > 0.5f ? 2 : 1));
          break;
        }
      }
      tex->SetPixel(x, y, kClasses[cls]);
    }
  // Point sampling keeps the blocks' edges hard; the other styles get softened borders.
  tex->filterMode = style == CamoStyle::Digital ? FilterMode::Point : FilterMode::Bilinear;
  tex->Apply();
  return tex;
}

CamoPalette CamoPaletteOf(CamoStyle style) {
  // The result is dereferenced unchecked, so each literal must be one that Color::FromHex accepts.
  auto hex = [](const char* h) { return *Color::FromHex(h); };
  switch (style) {
    case CamoStyle::Woodland: return {hex("1E1C18"), hex("5B4630"), hex("3F5A2E"), hex("A39A73")};
    case CamoStyle::Desert: return {hex("6E5A42"), hex("C8AD84"), hex("E3D2B0"), hex("9C9E7A")};
    case CamoStyle::Urban: return {hex("1C1D1F"), hex("5E6166"), hex("8E9197"), hex("C3C6CA")};
    case CamoStyle::Snow: return {hex("9EA4AA"), hex("F4F6F8"), hex("D9DDE1"), hex("BFC5CB")};
    case CamoStyle::Tiger: return {hex("16150F"), hex("4E5A34"), hex("7C6F44"), hex("2F3A22")};
    case CamoStyle::Digital: return {hex("2A2B26"), hex("6B6F58"), hex("8C8B6E"), hex("4D5443")};
  }
  return {};
}

// These strings become part of the texture names built by CamoPatternName, so changing one changes
// the name to look up.
const char* CamoStyleName(CamoStyle style) {
  switch (style) {
    case CamoStyle::Woodland: return "woodland";
    case CamoStyle::Desert: return "desert";
    case CamoStyle::Urban: return "urban";
    case CamoStyle::Snow: return "snow";
    case CamoStyle::Tiger: return "tiger";
    case CamoStyle::Digital: return "digital";
  }
  return "unknown";
}

std::string CamoPatternName(CamoStyle style) { return std::string("camo/") + CamoStyleName(style); }

}  // namespace fs
