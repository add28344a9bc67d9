// Whole windowed frames of the target lane in play: four targets up (two hurt, with their bars) and
// 50 bullet holes on the walls and the berm, at 1280 x 720. Run under a display:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/range/target_lane_bench [shot.png]
// Prints the mean frame time of the measured frames as JSON; with a file name, writes the last frame.
// `--bare` measures the lane alone (no targets, no holes) for comparison.
#include <chrono>
#include <cstdio>
#include <string>

#include "app/Runtime.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/desktop/DesktopWindow.h"
#include "range/targets/BulletHoles.h"
#include "range/targets/Shot.h"
#include "range/targets/TargetManagerScript.h"

namespace fs {
namespace {

// Once the first targets stand: four up, 50 holes along the lane, and a low hit on each target at
// a few frames, the last one just before the measured run ends, so their bars are shown in it.
class LaneDirector : public Component {
  FS_COMPONENT(LaneDirector)

 public:
  bool done = false;

 protected:
  void Update() override {
    if (done) {
      KeepHoles();
      return Hurt();
    }
    if (Time::time() < 1.0) return;
    auto* manager = GamePlay::TargetManagerScript::instance.Get();
    if (!manager) return;
    manager->_maxTargetsAtATime = 4;
    manager->Spawn(4 - static_cast<int>(manager->Targets().size()), false);
    for (GamePlay::Target* t : manager->Targets())
      if (auto* timed = dynamic_cast<GamePlay::TimeoutTarget*>(t)) timed->SetTimeOut(1e6f);  // they stay up
    if (Time::time() < 1.6) return;  // let the new ones rise
    KeepHoles();
    manager->StopCreating();  // the picture keeps what is up
    done = true;
  }
  // Each hole removes itself 20 s after it was made, and the frames are timed in real time: a run
  // slower than about 50 ms a frame outlives the first holes, so they are shot again as they go.
  static void KeepHoles() {
    auto* left = SceneObject::Find("Lane/WallLeft")->GetComponent<GamePlay::BulletHoleDamagable>();
    auto* right = SceneObject::Find("Lane/WallRight")->GetComponent<GamePlay::BulletHoleDamagable>();
    for (int i = 0; i < 200 && left->HoleCount() + right->HoleCount() < 50; ++i) {
      float side = i % 2 ? 1.0f : -1.0f;  // from beside the wall, so no target is in the way
      Vector3 from{side * 2.6f, 0.4f + 0.06f * static_cast<float>(i % 17), 3.0f + 0.4f * static_cast<float>(i / 2)};
      GamePlay::Shoot(Ray(from, Vector3{side, 0.05f, 0.3f}.normalized()));
    }
  }
  void Hurt() {
    auto* manager = GamePlay::TargetManagerScript::instance.Get();
    int64_t frame = Time::frameCount();
    if (!manager || (frame != 120 && frame != 250 && frame != 370)) return;
    for (GamePlay::Target* t : manager->Targets()) {
      Vector3 at = t->transform().position();
      GamePlay::Shoot(Ray(Vector3{at.x + 0.12f, 0.85f, at.z - 3}, Vector3::forward()));  // the other zone: 5 points
    }
  }
};

}  // namespace
}  // namespace fs

int main(int argc, char** argv) {
  using namespace fs;
  if (!DisplayAvailable()) {
    std::fprintf(stderr, "no display (run under xvfb-run)\n");
    return 1;
  }
  std::string shot = argc > 1 ? argv[1] : "";
  bool bare = shot == "--bare";
  if (bare) shot.clear();
  Resources resources(FIELDSTRIP_SOURCE_ASSETS);
  World world;
  Platform platform;
  platform.frameCap = 0;
  InstallPlatform(world, platform);
  SceneManager scenes(world, resources);
  Random::InitState(4);
  scenes.LoadScene("TargetLane");
  if (bare)
    SceneObject::Find("Practice")->SetActive(false);
  else
    SceneObject::Create("Director").AddComponent<LaneDirector>();
  // Every point of the close lane has health for the measured picture: bars over hurt targets.
  for (auto* p : SceneObject::Find("TargetManager")->GetComponentsInChildren<GamePlay::SpawnPoint>())
    p->_haveHealth = true;
  RunWindowed(world, platform, 150);  // warm-up: targets rise, holes are shot, uploads are done
  constexpr int kFrames = 240;
  auto start = std::chrono::steady_clock::now();
  int ran = RunWindowed(world, platform, kFrames, shot);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  int holes = 0;
  for (auto* surface : SceneObject::Find("Lane")->GetComponentsInChildren<GamePlay::BulletHoleDamagable>())
    holes += surface->HoleCount();
  auto* manager = GamePlay::TargetManagerScript::instance.Get();
  std::printf("{\"frames\":%d,\"msPerFrame\":%.2f,\"targetsUp\":%zu,\"holes\":%d,\"gameSeconds\":%.1f}\n", ran,
              ms / ran, manager ? manager->Targets().size() : 0, holes, Time::time());
  world.SendApplicationQuit();
  return 0;
}
