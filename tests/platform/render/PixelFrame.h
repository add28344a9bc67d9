// Draws one frame of the current world in a small window and hands back its pixels (bottom row first).
#pragma once

#include <functional>
#include <memory>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderSettings.h"

namespace fs {

// Keeps the frame-wide settings a test changes from leaking into the next test.
struct RenderSettingsScope {
  ShadingModel shading = RenderSettings::shading;
  bool shadows = RenderSettings::shadows;
  AntiAliasing antiAliasing = RenderSettings::antiAliasing;
  int samples = RenderSettings::antiAliasingSamples;
  EnvironmentRecipe environment = RenderSettings::environment;
  float renderScale = RenderSettings::renderScale;
  ~RenderSettingsScope() {
    RenderSettings::renderScale = renderScale;
    RenderSettings::shading = shading;
    RenderSettings::shadows = shadows;
    RenderSettings::antiAliasing = antiAliasing;
    RenderSettings::antiAliasingSamples = samples;
    RenderSettings::environment = environment;
  }
};

// `draw` runs in each of `frames` window frames with one renderer, the screen at the window's size.
inline void DrawFrames(World& world, int width, int height, int frames,
                       const std::function<void(GlRenderer&, int, int)>& draw) {
  DesktopOptions options;
  options.width = width;
  options.height = height;
  options.maxFrames = frames;
  DesktopWindow window(options);
  GlRenderer renderer;
  window.Run(world, [&](int w, int h) {
    Screen::SetSize(w, h);
    draw(renderer, w, h);
  });
}

// `draw` renders with the given renderer; the frame is read before the swap.
inline std::shared_ptr<Texture2D> DrawFrame(World& world, int width, int height,
                                            const std::function<void(GlRenderer&, int, int)>& draw) {
  std::shared_ptr<Texture2D> frame;
  DrawFrames(world, width, height, 1, [&](GlRenderer& renderer, int w, int h) {
    draw(renderer, w, h);
    frame = renderer.ReadPixels(w, h);
  });
  return frame;
}

inline float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace fs
