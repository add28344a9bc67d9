// Frame-wide rendering choices: the shading model, shadows, anti-aliasing, exposure and the
// generated environment that lights and reflects in every lit material.
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/render/Environment.h"

namespace fs {

enum class ShadingModel {
  Physical,  // metallic-roughness with image-based light, shadows, tone mapping
  Basic,     // the plain Blinn pass with flat ambient light: the cheap fallback
};

struct RenderSettings {
  static inline ShadingModel shading = ShadingModel::Physical;
  // Flat ambient light of the basic shading; the physical shading takes its ambient from the environment.
  static inline Color ambientLight{0.35f, 0.36f, 0.40f, 1};
  static inline bool shadows = true;
  static inline int shadowMapSize = 2048;
  // How far from the camera shadows reach (they also stop at the far edge of the drawn objects).
  static inline float shadowDistance = 25.0f;
  // Multisampled anti-aliasing: 0 or 1 turn it off; 2, 4 or 8 samples. Off by default: under
  // software GL (llvmpipe) 4 samples cost more than the whole frame budget (docs/architecture.md).
  static inline int antiAliasingSamples = 0;
  static inline float exposure = 1.0f;
  static inline float environmentIntensity = 1.0f;
  static inline EnvironmentRecipe environment = EnvironmentRecipe::Studio();
  // Where baked environments are kept between runs; empty: baked every run.
  static inline std::string cacheFolder;
};

}  // namespace fs
