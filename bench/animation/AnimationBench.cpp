// A frame of 100 objects each playing a looping clip that moves, turns and scales it.
#include <benchmark/benchmark.h>

#include "platform/animation/Animation.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace fs {
namespace {

void BM_Frame100AnimatedTransforms(benchmark::State& state) {
  World world;
  AnimationClip clip;
  clip.SetName("sway");
  clip.wrapMode = WrapMode::Loop;
  const char* props[] = {"localPosition.x", "localPosition.y", "localEulerAngles.y", "localScale.x"};
  for (const char* p : props)
    clip.curves.push_back({"", p, AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}})});
  for (int i = 0; i < 100; ++i) {
    auto& player = SceneObject::Create("part").AddComponent<Animation>();
    player.AddClip(&clip, "sway");
    player.Play("sway");
  }
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
}
BENCHMARK(BM_Frame100AnimatedTransforms)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fs

BENCHMARK_MAIN();
