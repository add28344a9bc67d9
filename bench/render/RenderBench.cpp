// Whole windowed frames at 1280 x 720 (software GL under Xvfb on CI machines): 40 gun-like parts in
// each shading, 300 lit boxes, an empty frame; and the 300-object frame loop headless.
// Run under a display: xvfb-run -a bench/render/render_bench (LP_NUM_THREADS=2 for a two-core machine)
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/render/CamoPattern.h"
#include "platform/render/GlPassTimes.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Renderers.h"
#include "GunPartsScene.h"

namespace fs {
namespace {

void BuildScene(bool rounded) {
  SceneObject::Create("sun").AddComponent<Light>().transform().SetRotation(Quaternion::Euler(40, 30, 0));
  auto box = rounded ? MeshFactory::RoundedBox({0.6f, 0.4f, 0.8f}, 0.05f) : MeshFactory::Box({0.6f, 0.4f, 0.8f});
  auto metal = std::make_shared<Material>(ShaderKind::Lit);
  metal->SetColor(Color{0.45f, 0.46f, 0.48f});
  metal->SetFloat("_Metallic", 0.8f);
  metal->SetFloat("_Glossiness", 0.6f);
  auto camo = std::make_shared<Material>(ShaderKind::Camo);
  camo->SetTexture("_CamoPatternMap", GenerateCamoPattern(CamoStyle::Woodland, 256));
  for (int i = 0; i < 300; ++i) {
    auto& o = SceneObject::Create("part");
    o.transform().SetPosition({static_cast<float>(i % 20) - 9.5f, static_cast<float>(i / 20) * 0.6f - 4.5f, 12});
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = box;
    r.SetMaterial(i % 2 ? metal : camo);
    o.AddComponent<Spinner>();
  }
}

// Arg 0: the physical shading with shadows, reflections and the post-process anti-aliasing (the
// defaults); 1: the basic shading (Blinn, flat ambient, no shadows, no anti-aliasing) on the same
// scene; 2: physical with 4x multisampling instead; 3 and 4: the defaults at render scale 0.75 and 0.5.
void BM_WindowedFrame40GunParts(benchmark::State& state) {
  if (!DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  ShadingModel keepShading = RenderSettings::shading;
  AntiAliasing keepAntiAliasing = RenderSettings::antiAliasing;
  float keepScale = RenderSettings::renderScale;
  const int64_t mode = state.range(0);
  RenderSettings::shading = mode == 1 ? ShadingModel::Basic : ShadingModel::Physical;
  RenderSettings::antiAliasing = mode == 1 ? AntiAliasing::Off : mode == 2 ? AntiAliasing::Multisample : AntiAliasing::PostProcess;
  RenderSettings::renderScale = mode == 3 ? 0.75f : mode == 4 ? 0.5f : 1.0f;
  World world;
  BuildGunParts();
  DesktopOptions options;
  options.frameCap = 0;
  options.maxFrames = 1;
  DesktopWindow window(options);
  GlRenderer renderer;
  auto draw = [&](int w, int h) {
    gl::PassTimes::FrameStart();  // FIELDSTRIP_PASS_TIMES=1 with one case picked by --benchmark_filter
    renderer.Render({GunPartsView()}, w, h);
  };
  window.Run(world, draw);  // first frame uploads meshes and textures, bakes the environment
  for (auto _ : state) window.Run(world, draw);
  state.counters["triangles"] = renderer.lastFrameStats().triangles;
  state.counters["draw_calls"] = renderer.lastFrameStats().drawCalls + renderer.lastFrameStats().shadowDrawCalls;
  RenderSettings::shading = keepShading;
  RenderSettings::antiAliasing = keepAntiAliasing;
  RenderSettings::renderScale = keepScale;
}
BENCHMARK(BM_WindowedFrame40GunParts)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

RenderView MainView() {
  RenderView v;
  v.worldToCamera = Matrix4x4::identity();
  return v;
}

void BM_WindowedFrame300Lit(benchmark::State& state) {
  if (!DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  World world;
  BuildScene(state.range(0) != 0);
  DesktopOptions options;
  options.frameCap = 0;
  options.maxFrames = 1;
  DesktopWindow window(options);
  GlRenderer renderer;
  auto draw = [&](int w, int h) {
    gl::PassTimes::FrameStart();
    renderer.Render({MainView()}, w, h);
  };
  window.Run(world, draw);  // first frame uploads meshes and textures
  for (auto _ : state) window.Run(world, draw);
  state.counters["draw_calls"] = renderer.lastFrameStats().drawCalls;
  state.counters["triangles"] = renderer.lastFrameStats().triangles;
}
// Arg 0: plain boxes (12 triangles each); 1: rounded boxes (300 triangles each).
BENCHMARK(BM_WindowedFrame300Lit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: clearing and presenting an empty 1280 x 720 frame.
void BM_WindowedEmptyFrame(benchmark::State& state) {
  if (!DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  World world;
  DesktopOptions options;
  options.frameCap = 0;
  options.maxFrames = 1;
  DesktopWindow window(options);
  GlRenderer renderer;
  auto draw = [&](int w, int h) { renderer.Render({MainView()}, w, h); };
  window.Run(world, draw);  // the first frame bakes the environment
  for (auto _ : state) window.Run(world, draw);
}
BENCHMARK(BM_WindowedEmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessFrame300Lit(benchmark::State& state) {
  World world;
  BuildScene(true);
  for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_HeadlessFrame300Lit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fs

BENCHMARK_MAIN();
