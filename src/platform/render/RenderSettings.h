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

enum class AntiAliasing {
  Off,
  PostProcess,  // edge-directed blur of the finished frame (screen views)
  Multisample,  // antiAliasingSamples per pixel (screen views and render textures)
};

struct RenderSettings {
  static inline ShadingModel shading = ShadingModel::Physical;
  // Flat ambient light of the basic shading; the physical shading takes its ambient from the environment.
  static inline Color ambientLight{0.35f, 0.36f, 0.40f, 1};
  static inline bool shadows = true;
  static inline int shadowMapSize = 1024;  // fitted tightly to what is seen: 1024 holds a close-up
  // How far from the camera shadows reach (they also stop at the far edge of the drawn objects).
  static inline float shadowDistance = 25.0f;
  // The post-process pass (the default) smooths the screen's edges in one full-screen pass;
  // multisampling is sharper but under software GL (llvmpipe) costs several frame budgets.
  static inline AntiAliasing antiAliasing = AntiAliasing::PostProcess;
  static inline int antiAliasingSamples = 4;  // with Multisample: 2, 4 or 8
  // Levels of detail: the coarsest whose error stays under this many pixels is drawn (0: always full).
  static inline float lodPixelError = 1.0f;
  // The physical shading's opaque surfaces first lay down their depth alone, so each pixel is shaded
  // once (the picture is the same; off only to measure it).
  static inline bool depthPrePass = true;
  // The screen's 3D views are drawn at this fraction of the window's width and height (0.25...1)
  // and filtered up to it; the interface is always drawn at full size. Software GL shades every
  // pixel on the CPU, so 0.75 costs about 60 % of a full-size frame.
  static inline float renderScale = 1.0f;
  static inline float exposure = 1.0f;
  static inline float environmentIntensity = 1.0f;
  static inline EnvironmentRecipe environment = EnvironmentRecipe::Studio();
  // Where baked environments are kept between runs; empty: baked every run.
  static inline std::string cacheFolder;
};

}  // namespace fs
