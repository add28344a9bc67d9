// The frame cost of live slot previews, in one process and a window (software GL under Xvfb): the
// rig gun on the screen, and drawn into 0, 1 or 3 slot pictures besides. The cost of one preview is
// the difference per preview (goal: 1 ms a frame).
// Also the work a build strip does on the frame it first shows: a stripped copy and a picture camera
// for each of a part's variants (the assault rifle's three muzzles or handguards; goal: 2 ms, an
// eighth of a 60 fps frame); their drawing then takes two frames of one small camera each.
// Run under a display: LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" bench/slots/preview_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "mechanics/gun/CatalogueGun.h"
#include "activity/slots/GunSlots.h"
#include "activity/slots/SlotPreview.h"
#include "activity/build/VariantPictures.h"
#include "mechanics/gun/Gun.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderers.h"

namespace fs {
namespace {

void BM_FrameWithSlotPreviews(benchmark::State& state) {
  if (!DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  const bool keepShadows = RenderSettings::shadows;
  RenderSettings::shadows = state.range(1) == 0;
  World world;
  Resources resources(FS_SOURCE_ASSETS);
  ProvideGeneratedSounds(resources);
  SceneObject::Create("Sun").AddComponent<Light>().transform().SetRotation(Quaternion::Euler(50, -30, 0));
  SceneObject& screen = SceneObject::Create("Main Camera");
  screen.SetTag(Camera::MAIN_CAMERA_TAG);
  screen.AddComponent<Camera>().cullingMask = ~static_cast<uint32_t>(SlotPreview::PREVIEW_LAYER_MASK);
  const SceneObject* tmpl = resources.Template(FALLBACK_GUN_TEMPLATE);
  // The gun on the stage, as the gun scene shows it while its slot panel is open: the screen's own
  // passes (shadows, anti-aliasing) are paid in every case.
  SceneObject& stage = Instantiate(*tmpl, Vector3{0, 0, 0.9f}, Quaternion::Euler(0, 90, 0));
  MakeDisplayOnly(stage);
  for (int slot = 0; slot < state.range(0); ++slot) {
    SceneObject& gun = Instantiate(*tmpl);
    MakeDisplayOnly(gun);
    gun.SetName("Gun_0_" + std::to_string(slot));
    SlotPreview::Create(gun, GunSlotOwner::PreviewTextureName("0", slot),
                        GunSlotOwner::PREVIEW_ORIGIN + Vector3::right() * (GunSlotOwner::PREVIEW_SPACING * static_cast<float>(slot)),
                        GunSlotOwner::PREVIEW_SIZE);
  }
  DesktopOptions options;
  options.frameCap = 0;
  options.maxFrames = 1;
  DesktopWindow window(options);
  GlRenderer renderer;
  auto draw = [&](int w, int h) {
    std::vector<RenderView> views;
    for (Camera* c : Camera::allCameras()) views.push_back(c->renderView());
    renderer.Render(std::move(views), w, h);
  };
  window.Run(world, draw);  // the first frame uploads meshes and textures and bakes the environment
  for (auto _ : state) window.Run(world, draw);
  state.counters["draw_calls"] = renderer.lastFrameStats().drawCalls + renderer.lastFrameStats().shadowDrawCalls;
  state.counters["triangles"] = renderer.lastFrameStats().triangles;
  RenderSettings::shadows = keepShadows;
}
// Second argument 1: the whole frame without shadows, for comparison.
BENCHMARK(BM_FrameWithSlotPreviews)->Args({0, 0})->Args({1, 0})->Args({3, 0})->Args({0, 1})->Args({3, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BeginVariantPicturesOfAPart(benchmark::State& state) {
  World world;
  Resources resources(FS_SOURCE_ASSETS);
  ProvideGeneratedSounds(resources);
  SceneObject& gun = Instantiate(*resources.Template("Guns/AssaultRifle"));
  MakeDisplayOnly(gun);
  const char* part = state.range(0) == 0 ? "Muzzle" : "Handguard";
  const std::vector<std::string> variants =
      state.range(0) == 0 ? std::vector<std::string>{"SlantBrake", "Compensator", "FlashHider"}
                          : std::vector<std::string>{"Wood", "Polymer", "Rail"};
  std::vector<SceneObject*> originals;
  for (const std::string& v : variants) {
    Transform* t = gun.transform().Find(std::string("Model/") + part + "/" + v);
    if (!t) {
      state.SkipWithError(("no variant " + v).c_str());
      return;
    }
    originals.push_back(&t->sceneObject());
  }
  const ModelPicture::Look look{Quaternion::Euler(0, 90, 0), VariantPictures::SIZE, VariantPictures::BACKGROUND};
  for (auto _ : state) {
    std::vector<ModelPicture*> made;
    for (size_t i = 0; i < originals.size(); ++i)
      made.push_back(&ModelPicture::Create(VariantPictures::DisplayCopy(*originals[i]), "bench/variant/" + std::to_string(i),
                                           Vector3{static_cast<float>(i) * 20, -600, 0}, look));
    state.PauseTiming();
    for (ModelPicture* p : made) {
      TextureLibrary::Remove(p->textureName());
      DestroyImmediate(&p->sceneObject());
    }
    state.ResumeTiming();
  }
}
// 0: the muzzle's strip, 1: the handguard's.
BENCHMARK(BM_BeginVariantPicturesOfAPart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fs

BENCHMARK_MAIN();
