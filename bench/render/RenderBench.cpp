// Whole frames of a scene of 300 lit objects: windowed at 1280 x 720 (software GL under Xvfb in CI
// machines) and headless (the frame loop alone). Run under a display: xvfb-run -a bench/render/render_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/render/CamoPattern.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MaterialPresets.h"
#include "platform/render/Renderers.h"

namespace fs {
namespace {

class Spinner : public Component {
  FS_COMPONENT(Spinner)

 protected:
  void Update() override { transform().Rotate(Vector3{0, 30 * Time::deltaTime(), 0}); }
};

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

// 40 gun-like parts of about 1,000 triangles each (receivers, barrels, grips) over a floor, in the
// finishes, seen from a camera above and in front.
void BuildGunParts() {
  SceneObject::Create("sun").AddComponent<Light>().transform().SetRotation(Quaternion::Euler(50, -30, 0));
  auto receiver = MeshFactory::RoundedBox({1.2f, 0.35f, 0.25f}, 0.05f, 4);
  auto barrel = MeshFactory::Tube(0.06f, 0.035f, 1.4f, 64);
  auto grip = MeshFactory::Capsule(0.09f, 0.5f, 40, 10);
  auto floor = std::make_shared<Material>(ShaderKind::Lit);
  floor->SetColor(Color{0.4f, 0.4f, 0.42f});
  auto& f = SceneObject::Create("floor").AddComponent<MeshRenderer>();
  f.mesh = MeshFactory::Plane(40, 40);
  f.SetMaterial(floor);
  using MaterialPresets::Finish;
  const Finish finishes[] = {Finish::BluedBlack, Finish::Stainless, Finish::BlackPolymer, Finish::Walnut, Finish::ParkerisedGrey};
  for (int i = 0; i < 40; ++i) {
    auto& o = SceneObject::Create("part");
    o.transform().SetPosition({static_cast<float>(i % 8) * 1.6f - 5.6f, 0.4f, static_cast<float>(i / 8) * 1.4f});
    o.transform().SetRotation(Quaternion::Euler(0, static_cast<float>(i) * 23.0f, i % 3 == 1 ? 90.0f : 0.0f));
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = i % 3 == 0 ? receiver : i % 3 == 1 ? barrel : grip;
    r.SetMaterial(MaterialPresets::Make(finishes[i % 5]));
    o.AddComponent<Spinner>();
  }
}

RenderView GunPartsView() {
  RenderView v;
  Vector3 eye{0, 5, -8};
  v.worldToCamera = Matrix4x4::TRS(eye, Quaternion::LookRotation(Vector3{0, -4.2f, 10}.normalized()), Vector3::one()).inverse();
  v.fieldOfView = 50;
  return v;
}

// Arg 0: the physical shading with shadows, reflections and the post-process anti-aliasing (the
// defaults); 1: the basic shading (Blinn, flat ambient, no shadows, no anti-aliasing) on the same
// scene; 2: physical with 4x multisampling instead.
void BM_WindowedFrame40GunParts(benchmark::State& state) {
  if (!DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  ShadingModel keepShading = RenderSettings::shading;
  AntiAliasing keepAntiAliasing = RenderSettings::antiAliasing;
  const int64_t mode = state.range(0);
  RenderSettings::shading = mode == 1 ? ShadingModel::Basic : ShadingModel::Physical;
  RenderSettings::antiAliasing = mode == 0 ? AntiAliasing::PostProcess : mode == 1 ? AntiAliasing::Off : AntiAliasing::Multisample;
  World world;
  BuildGunParts();
  DesktopOptions options;
  options.frameCap = 0;
  options.maxFrames = 1;
  DesktopWindow window(options);
  GlRenderer renderer;
  auto draw = [&](int w, int h) { renderer.Render({GunPartsView()}, w, h); };
  window.Run(world, draw);  // first frame uploads meshes and textures, bakes the environment
  for (auto _ : state) window.Run(world, draw);
  state.counters["triangles"] = renderer.lastFrameStats().triangles;
  state.counters["draw_calls"] = renderer.lastFrameStats().drawCalls + renderer.lastFrameStats().shadowDrawCalls;
  RenderSettings::shading = keepShading;
  RenderSettings::antiAliasing = keepAntiAliasing;
}
BENCHMARK(BM_WindowedFrame40GunParts)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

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
  auto draw = [&](int w, int h) { renderer.Render({MainView()}, w, h); };
  window.Run(world, draw);  // first frame uploads meshes and textures
  for (auto _ : state) window.Run(world, draw);
  state.counters["draw_calls"] = renderer.lastFrameStats().drawCalls;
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
