// Generated surface detail: tileable maps whose RGB is a tangent-space normal and whose alpha
// scales the material's roughness (0.5 leaves it; the shader doubles it). The finishes use them
// as "_DetailMap", tiled "_DetailScale" times over the part's UVs. Deterministic per seed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace fs::SurfaceDetail {

enum class Pattern {
  Brushed,      // fine streaks along u, as a polishing belt leaves
  BeadBlasted,  // even, fine pitting; rougher than the bare metal
  Stipple,      // a polymer grip's raised dimples
  WoodGrain,    // open pores along the growth rings
  Knurled,      // crossed diagonal ridges: small pyramids
};

const char* NameOf(Pattern pattern);  // "detail/brushed" ...: its name in the texture library
std::shared_ptr<Texture2D> Make(Pattern pattern, int size = 256, uint32_t seed = 7);

// Smooth value noise in 0...1 over a tile (u, v in 0...1) of cellsU x cellsV cells; it repeats
// seamlessly from one tile to the next.
float TiledNoise(float u, float v, int cellsU, int cellsV, uint32_t seed);
// Growth rings across v (0...1) bent by low-frequency noise; u and v in 0...1, tileable.
float WoodRings(float u, float v, uint32_t seed);

}  // namespace fs::SurfaceDetail
