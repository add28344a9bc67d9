// The renderer's memory share: run once with "window" (an empty GL window, frames cleared and
// swapped) and once with "scene" (the renderer drawing the 40 gun parts with every effect), each for
// a number of frames, under /usr/bin/time -v; the difference of the peak resident sizes is the
// renderer's (shaders, environment, shadow map, frame targets, meshes and textures).
// Usage: xvfb-run -a /usr/bin/time -v bench/render/render_memory window|scene [FRAMES]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/World.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/render/GlRenderer.h"
#include "GunPartsScene.h"

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  int frames = argc > 2 ? std::atoi(argv[2]) : 60;
  if ((mode != "window" && mode != "scene") || frames <= 0) {
    std::fprintf(stderr, "usage: render_memory window|scene [FRAMES]\n");
    return 2;
  }
  if (!fs::DisplayAvailable()) {
    std::fprintf(stderr, "no display (run under xvfb-run)\n");
    return 1;
  }
  fs::World world;
  fs::DesktopOptions options;
  options.frameCap = 0;
  options.maxFrames = frames;
  fs::DesktopWindow window(options);
  if (mode == "window") {
    window.Run(world, {});
    return 0;
  }
  fs::BuildGunParts();
  fs::GlRenderer renderer;
  window.Run(world, [&](int w, int h) { renderer.Render({fs::GunPartsView()}, w, h); });
  std::printf("{\"triangles\":%d}\n", renderer.lastFrameStats().triangles);
  return 0;
}
