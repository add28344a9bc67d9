// The mechanism's per-frame cost: 50 receiver rigs from the game's data firing by themselves, their
// bolts cycling and their cases flying, landing and lying on the floor until removed. Headless, at
// 60 frames per second, physics included.
#include <benchmark/benchmark.h>

#include <memory>

#include "mechanics/rig/RigDemo.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/physics/Collider.h"

namespace fs {
namespace {

void BM_FiftyRigsMidCycle(benchmark::State& state) {
  World world;
  Resources resources{FS_SOURCE_ASSETS};
  ProvideGeneratedSounds(resources);
  Random::InitState(7);
  auto& floor = SceneObject::Create("Floor");
  auto& box = floor.AddComponent<BoxCollider>();
  box.size = {40, 0.1f, 40};
  box.center = {0, -0.05f, 0};
  const SceneObject* tpl = resources.Template("Rig/Receiver");
  for (int i = 0; i < 50; ++i) {
    // Each on a mount: the recoil clip moves the gun in its parent's space.
    SceneObject& mount = SceneObject::Create("Mount");
    mount.transform().SetPosition({static_cast<float>(i % 10) * 1.0f, 0.3f, static_cast<float>(i / 10) * 1.0f});
    SceneObject& rig = Instantiate(*tpl, mount.transform().position(), Quaternion::identity(), &mount.transform());
    auto& demo = rig.AddComponent<RigDemo>();
    demo.interval = static_cast<float>(state.range(0)) / 1000.0f;
    demo.startDelay = 0.013f * static_cast<float>(i);  // out of step with each other
  }
  constexpr float kFrame = 1.0f / 60.0f;
  world.StepFrames(180, kFrame);  // three seconds: every rig cycling, cases on the floor
  int64_t bodies = 0, frames = 0;
  for (auto _ : state) {
    world.Step(kFrame);
    ++frames;
    if (frames % 30 == 0) {
      bodies = 0;
      for (const auto& root : world.activeScene().roots()) bodies += root->name() == "Cartridge(Clone)";
    }
  }
  state.counters["thrown_cartridges"] = static_cast<double>(bodies);
}
// Argument: milliseconds between a rig's shots once it has cycled (100: as fast as the action
// allows, about two cases a second per rig; 1000: about one a second, a player working the bolt).
BENCHMARK(BM_FiftyRigsMidCycle)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The time to make a gun model from its template (every part, its meshes and mechanism), then
// remove it. Arg 1 keeps one copy alive meanwhile, so its meshes come from the shared cache (the
// game's case: a gun on show); arg 0 builds every mesh each time.
void BM_InstantiateModel(benchmark::State& state, const char* templateName) {
  World world;
  Resources resources{FS_SOURCE_ASSETS};
  ProvideGeneratedSounds(resources);
  const SceneObject* tpl = resources.Template(templateName);
  if (state.range(0)) Instantiate(*tpl, Vector3{0, 0.3f, 0}, Quaternion::identity());
  world.StepFrames(1, 1.0f / 60.0f);
  for (auto _ : state) {
    SceneObject& gun = Instantiate(*tpl, Vector3{1, 0.3f, 0}, Quaternion::identity());
    benchmark::DoNotOptimize(&gun);
    Destroy(&gun);
    world.StepFrames(1, 1.0f / 60.0f);
  }
}
BENCHMARK_CAPTURE(BM_InstantiateModel, AssaultRifle, "Guns/AssaultRifle")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InstantiateModel, BoltActionRifle, "Guns/BoltActionRifle")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InstantiateModel, PumpShotgun, "Guns/PumpShotgun")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InstantiateModel, Pistol, "Guns/Pistol")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InstantiateModel, Carbine, "Guns/Carbine")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fs

BENCHMARK_MAIN();
