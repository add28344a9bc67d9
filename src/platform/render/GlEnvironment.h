// The baked environment on the GPU: the prefiltered reflection cube (one mip per roughness step),
// the split-sum table and the irradiance coefficients. Re-baked (or re-read from the cache) when
// the recipe changes.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <string>

#include "platform/render/Environment.h"

namespace fs::gl {

class GlEnvironment {
 public:
  GlEnvironment() = default;
  ~GlEnvironment();
  GlEnvironment(const GlEnvironment&) = delete;
  GlEnvironment& operator=(const GlEnvironment&) = delete;

  void Ensure(const EnvironmentRecipe& recipe, const std::string& cacheFolder);
  GLuint cube() const { return _cube; }
  GLuint lut() const { return _lut; }
  float maxLevel() const { return static_cast<float>(_levels - 1); }
  const std::array<Vector3, 9>& irradiance() const { return _irradiance; }

 private:
  uint64_t _hash = 0;
  GLuint _cube = 0, _lut = 0;
  int _levels = 1;
  std::array<Vector3, 9> _irradiance{};
};

}  // namespace fs::gl
