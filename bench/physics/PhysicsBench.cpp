// Physics costs: a frame of thrown cases at 50 Hz, and ray casts against a field of colliders.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace fs {
namespace {

// The first benchmark throws small bodies onto a slab one unit thick, centred at y = -0.5 so that
// its top lies at y = 0. It reuses the same bodies for each throw, overwriting their pose and
// velocities, so the world does not grow. The second casts a fixed set of rays at boxes that stay
// put and never steps the world. Both seed Random before the first draw, so each run starts from
// the same numbers.
void MakeGround() {
  auto& ground = SceneObject::Create("Ground");
  ground.AddComponent<BoxCollider>().size = {40, 1, 40};
  ground.transform().SetPosition({0, -0.5f, 0});
}

void Throw(std::vector<Rigidbody*>& cases) {
  for (size_t i = 0; i < cases.size(); ++i) {
    Rigidbody& rb = *cases[i];
    // Rows of 20, 0.15 apart: case 45 goes to x = 5 * 0.15 = 0.75, z = 2 * 0.15 = 0.3. Both
    // velocities are set as well, or a case would keep the motion of its last fall.
    rb.transform().SetPositionAndRotation({static_cast<float>(i % 20) * 0.15f, 1.0f, static_cast<float>(i / 20) * 0.15f},
                                          Quaternion::identity());
    rb.SetVelocity({Random::Range(1.0f, 3.0f), Random::Range(1.0f, 2.0f), Random::Range(-0.5f, 0.5f)});
    rb.SetAngularVelocity({Random::Range(-20.0f, 20.0f), Random::Range(-20.0f, 20.0f), Random::Range(-20.0f, 20.0f)});
  }
}

// 200 cases in flight, landing and settling; re-thrown every `range(0)` steps, so the time per
// step averages over a whole throw. `range(1)`: continuous collision detection on.
void BM_ThrownCasesStepAt50Hz(benchmark::State& state) {
  World world;
  // Equal to the frame time passed to Step, so a frame is as long as one physics step.
  Time::SetFixedDeltaTime(0.02f);
  Random::InitState(1);
  MakeGround();
  std::vector<Rigidbody*> cases;
  for (int i = 0; i < 200; ++i) {
    auto& o = SceneObject::Create("Case");
    o.AddComponent<BoxCollider>().size = {0.02f, 0.02f, 0.06f};
    auto& rb = o.AddComponent<Rigidbody>();
    rb.mass = 0.01f;
    if (state.range(1)) rb.collisionDetectionMode = CollisionDetectionMode::Continuous;
    cases.push_back(&rb);
  }
  const int64_t period = state.range(0);
  int64_t step = 0;
  for (auto _ : state) {
    // Step 0 divides evenly, so the first pass throws before anything is simulated. A period of 50
    // means a new throw every 50 * 0.02 = 1 second of simulated time.
    if (step++ % period == 0) Throw(cases);
    world.Step(0.02f);
  }
}
BENCHMARK(BM_ThrownCasesStepAt50Hz)->Args({50, 0})->Args({150, 0})->Args({50, 1})->Unit(benchmark::kMicrosecond);

// 1,000 ray casts with the bullet mask against 500 boxes of three layers, plus the frame's sync.
void BM_1000RaycastsAgainst500Colliders(benchmark::State& state) {
  World world;
  Random::InitState(2);
  for (int i = 0; i < 500; ++i) {
    auto& o = SceneObject::Create("Box");
    // The ray mask 513 is 1 + 512, bits 0 and 9, so the 166 boxes on layer 5 are there to be
    // filtered out and the other 334 can be hit.
    o.SetLayer(i % 3 == 0 ? 0 : (i % 3 == 1 ? 9 : 5));
    o.transform().SetPositionAndRotation(
        {Random::Range(-10.0f, 10.0f), Random::Range(-10.0f, 10.0f), Random::Range(-10.0f, 10.0f)},
        Quaternion::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0));
    o.AddComponent<BoxCollider>().size = {Random::Range(0.2f, 1.0f), Random::Range(0.2f, 1.0f), Random::Range(0.2f, 1.0f)};
  }
  std::vector<Ray> rays;
  // Starting at z = -15 puts every origin in front of the boxes, whose centres reach no further
  // than -10.
  for (int i = 0; i < 1000; ++i)
    rays.emplace_back(Vector3{Random::Range(-12.0f, 12.0f), Random::Range(-12.0f, 12.0f), -15.0f},
                      Vector3{Random::Range(-0.3f, 0.3f), Random::Range(-0.3f, 0.3f), 1.0f});
  int hits = 0;
  for (auto _ : state) {
    Physics::SyncTransforms();
    for (const Ray& r : rays)
      if (Physics::Raycast(r, Physics::Infinity, 513)) ++hits;
  }
  // Hits add up over all passes, so they are divided by all rays cast: 3,000 hits in 10 passes
  // give 0.3.
  state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * 1000);
}
BENCHMARK(BM_1000RaycastsAgainst500Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fs

BENCHMARK_MAIN();
