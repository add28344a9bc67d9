// Frame-loop costs: per-frame calls, routine resumption, instantiate/destroy of an object tree.
#include <benchmark/benchmark.h>

#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace fs {
namespace {

// Each benchmark builds its own World, fills it through SceneObject::Create and times only the
// loop body, so setup stays out of the figure. The two frame benchmarks also run one untimed Step
// first, which keeps the first frame's one-off work out of it. The tree benchmark instead copies
// one detached template and destroys the copy on each pass.
class Ticker : public Component {
  FS_COMPONENT(Ticker)

 protected:
  void Update() override {}
};

class Host : public Component {
  FS_COMPONENT(Host)
};

// Never finishes, so all 1,000 routines are still there to resume on every measured frame.
Routine WaitForever() {
  while (true) co_await NextFrame{};
}

void BM_FrameWith10kEmptyUpdates(benchmark::State& state) {
  World world;
  for (int i = 0; i < 10000; ++i) SceneObject::Create("o").AddComponent<Ticker>();
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
}
BENCHMARK(BM_FrameWith10kEmptyUpdates)->Unit(benchmark::kMicrosecond);

void BM_FrameResuming1000Routines(benchmark::State& state) {
  World world;
  auto& host = SceneObject::Create("host").AddComponent<Host>();
  for (int i = 0; i < 1000; ++i) host.StartRoutine(WaitForever());
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
}
BENCHMARK(BM_FrameResuming1000Routines)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy200ObjectTree(benchmark::State& state) {
  World world;
  auto tmpl = SceneObject::CreateDetached("root");
  std::vector<Transform*> level{&tmpl->transform()};
  // The root counts as made, so the levels hold 1, 4, 16 and 64 objects and the last takes the
  // remaining 115.
  int made = 1;
  while (made < 200) {  // a bushy tree, like a gun with its parts
    std::vector<Transform*> next;
    for (Transform* t : level)
      for (int k = 0; k < 4 && made < 200; ++k, ++made) {
        auto& o = SceneObject::Create("part", t);
        o.AddComponent<Host>();
        next.push_back(&o.transform());
      }
    level = std::move(next);
  }
  for (auto _ : state) {
    SceneObject& copy = Instantiate(*tmpl);
    DestroyImmediate(&copy);
  }
}
BENCHMARK(BM_InstantiateAndDestroy200ObjectTree)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fs

BENCHMARK_MAIN();
