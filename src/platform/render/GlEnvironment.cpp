/*
 * Turns a baked environment into two GL textures, a mipmapped cube and a lookup table, and keeps
 * the irradiance coefficients on the CPU side. Ensure compares the recipe's hash with the last one
 * uploaded; on a difference it loads or bakes the maps and refills the same texture names. Both it
 * and the destructor need the GL context current.
 */
#include "platform/render/GlEnvironment.h"

namespace fs::gl {

GlEnvironment::~GlEnvironment() {
  if (_cube) glDeleteTextures(1, &_cube);
  if (_lut) glDeleteTextures(1, &_lut);
}

void GlEnvironment::Ensure(const EnvironmentRecipe& recipe, const std::string& cacheFolder) {
  uint64_t hash = recipe.Hash();
  // The _cube test covers the first call, when _hash is still 0 and says nothing about an upload.
  if (_cube && hash == _hash) return;
  EnvironmentMaps maps = LoadOrBakeEnvironment(recipe, cacheFolder);
  _hash = hash;
  _levels = static_cast<int>(maps.specular.size());
  _irradiance = maps.irradiance;
  if (!_cube) glGenTextures(1, &_cube);
  glBindTexture(GL_TEXTURE_CUBE_MAP, _cube);
  for (int level = 0; level < _levels; ++level) {
    int size = maps.levelSize(level);
    for (int face = 0; face < 6; ++face)
      glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), level, GL_RGB16F, size, size, 0, GL_RGB,
                   GL_FLOAT, maps.specular[static_cast<size_t>(level)][static_cast<size_t>(face)].data());
  }
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BASE_LEVEL, 0);
  // The chain ends above 1x1: 128 texels and 6 levels stop at 4. Without this limit the cube would
  // count as incomplete.
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, _levels - 1);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
    glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
  glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);

  if (!_lut) glGenTextures(1, &_lut);
  glBindTexture(GL_TEXTURE_2D, _lut);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RG16F, maps.lutSize, maps.lutSize, 0, GL_RG, GL_FLOAT, maps.brdfLut.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace fs::gl
