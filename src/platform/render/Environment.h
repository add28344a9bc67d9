// The generated surroundings that light and reflect in lit materials: a studio of soft light boxes
// over a sky-to-floor gradient. Baked once into what the shader reads (a prefiltered cube map per
// roughness, irradiance as spherical harmonics, the split-sum lookup table) and kept in the cache
// folder under the recipe's hash, so a changed recipe bakes again.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"

namespace fs {

struct EnvironmentRecipe {
  // Linear radiance (may exceed 1) straight up, at the horizon, and below.
  Color zenith, horizon, ground;
  struct LightBox {
    Vector3 direction;  // from the viewer towards the box's centre
    Vector3 up;         // roughly along the box's height
    float halfWidth, halfHeight;  // angular half sizes as tangents
    float softness;     // fraction of the half size over which the edge fades
    Color radiance;
  };
  std::vector<LightBox> boxes;
  int cubeSize = 128;  // texels per face side of the sharpest level
  int levels = 6;      // roughness levels 0 (mirror) ... 1, halving in size
  int samples = 384;   // importance samples per texel of the rough levels

  // A photo studio: a large soft box overhead, strips at both sides, a dim floor.
  static EnvironmentRecipe Studio();
  // A daylight sky: blue overhead, bright horizon, a low warm sun patch and grey ground.
  static EnvironmentRecipe Sky();
  uint64_t Hash() const;  // changes with every field and with the bake's format
  Color Radiance(Vector3 direction) const;
};

struct EnvironmentMaps {
  uint64_t recipeHash = 0;
  int cubeSize = 0;
  // specular[level][face]: RGB floats, row-major, rows along GL's t; size cubeSize >> level.
  std::vector<std::array<std::vector<float>, 6>> specular;
  // Spherical-harmonic irradiance already convolved with the cosine and divided by pi: the diffuse
  // light for a white surface is the sum of coefficient[i] * basis_i(normal).
  std::array<Vector3, 9> irradiance{};
  int lutSize = 0;
  std::vector<float> brdfLut;  // (scale, bias) of F0 per texel; rows: roughness, columns: n.v
  bool fromCache = false;

  int levelSize(int level) const { return cubeSize >> level; }
  // Nearest-texel look-ups for tests and tools; the renderer filters on the GPU.
  Color Specular(Vector3 direction, int level) const;
  Color Irradiance(Vector3 normal) const;
  Vector2 Lut(float nDotV, float roughness) const;
};

// The world direction through the centre of texel (x, row) of a GL cube face (+X, -X, +Y, -Y, +Z, -Z).
Vector3 CubeTexelDirection(int face, int x, int row, int size);

EnvironmentMaps BakeEnvironment(const EnvironmentRecipe& recipe);
// Reads "<folder>/environment-<hash>.bin" when it holds this recipe's bake, else bakes and writes it
// (a write failure only loses the cache). An empty folder bakes without caching.
EnvironmentMaps LoadOrBakeEnvironment(const EnvironmentRecipe& recipe, const std::string& folder);
std::string EnvironmentCacheFile(const EnvironmentRecipe& recipe, const std::string& folder);

}  // namespace fs
