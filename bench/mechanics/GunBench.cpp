// One gun on automatic for 30 seconds, headless: the trigger held by the fire button's scripted
// finger, the magazine kept full, every thrown case kept until it rests on the floor. The figure is
// the average cost of a 1/60 s frame over the whole burst, physics included; once at full speed and
// once in slow motion (time scale 0.1).
#include <benchmark/benchmark.h>

#include "mechanics/BulletProvider.h"
#include "mechanics/gun/GunWithMagazine.h"
#include "mechanics/gun/ITaskCompleted.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace fs {
namespace {

struct HeldButton : ITaskCompleted {};

void BM_OneGunAutomaticThirtySeconds(benchmark::State& state) {
  const float timeScale = static_cast<float>(state.range(0)) / 100.0f;
  constexpr float kFrame = 1.0f / 60.0f;
  constexpr int kFrames = 30 * 60;
  int64_t shots = 0, cases = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    Resources resources{FS_SOURCE_ASSETS};
    ProvideGeneratedSounds(resources);
    Random::InitState(11);
    Screen::SetSize(1280, 720);
    SceneObject& cam = SceneObject::Create("Main Camera");
    cam.SetTag(Camera::MAIN_CAMERA_TAG);
    cam.transform().SetPosition({0.6f, 0.62f, 0.02f});
    cam.transform().SetEulerAngles({34, -90, 0});
    cam.AddComponent<Camera>().fieldOfView = 50;
    auto& floor = SceneObject::Create("Floor").AddComponent<BoxCollider>();
    floor.size = {20, 0.1f, 20};
    floor.center = {0, -0.05f, 0};
    SceneObject& mount = SceneObject::Create("Mount");
    mount.transform().SetPosition({0, 0.3f, 0});
    SceneObject& gunObject = Instantiate(*resources.Template("Rig/Receiver"), mount.transform().position(), Quaternion::identity(),
                                         &mount.transform());
    auto* gun = gunObject.GetComponent<GunWithMagazine>();
    BoltCarrier* carrier = gun->boltCarrier();
    carrier->thrownLifetime = 60;  // every case of the burst stays, resting where it landed
    Magazine* magazine = gun->magazineHolder()->magazine();
    Time::SetTimeScale(1);
    world->StepFrames(3, kFrame);
    gun->MSafetySwitchDetails().safetySwitch->safetyMode = SafetySwitch::SafetyMode::CONTINUES;
    gun->LoadManually();
    world->StepFrames(60, kFrame);
    HeldButton button;
    Time::SetTimeScale(timeScale);
    gun->FireManually(&button);
    state.ResumeTiming();
    for (int i = 0; i < kFrames; ++i) {
      magazine->SetCurrentBullets(magazine->maxBullets());
      world->Step(kFrame);
    }
    state.PauseTiming();
    shots += gun->shots();
    cases += static_cast<int64_t>(world->activeScene().roots().size());
    button.OnComplete.Invoke(&button);
    Time::SetTimeScale(1);
    world.reset();
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["shots"] = static_cast<double>(shots) / runs;
  state.counters["scene_roots"] = static_cast<double>(cases) / runs;
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(kFrames) * runs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Argument: the time scale in hundredths.
BENCHMARK(BM_OneGunAutomaticThirtySeconds)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace fs
