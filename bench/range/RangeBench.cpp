// Whole windowed frames of the range in play with the held assault rifle: four targets up, 50 bullet
// holes, and the rifle firing automatically the whole time (flash, ejected cases, the hands' kick
// and a reload when the magazine runs dry), at 1280 x 720. Run under a display:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/range/range_bench [shot.png]
// Prints the mean frame time of the measured frames as JSON; with a file name, writes the last frame.
// `--no-fire` measures the same picture with the rifle held still.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Runtime.h"
#include "core/GameManager.h"
#include "economy/EconomyTemplates.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/storage/AppFolders.h"
#include "range/fps/FPSGun.h"
#include "range/fps/PlayerController.h"
#include "range/game/LevelManager.h"
#include "range/targets/BulletHoles.h"
#include "range/targets/Shot.h"
#include "range/targets/TargetManagerScript.h"
#include "ui/PopUpTemplates.h"

namespace fs {
namespace {

// Once the game runs: four targets that stay up, 50 holes along the lane's walls, then the trigger
// held for good.
class RangeDirector : public Component {
  FS_COMPONENT(RangeDirector)

 public:
  bool ready = false;
  bool firing = true;

 protected:
  void Update() override {
    auto* conductor = GamePlay::LevelManager::Instance.Get();
    GamePlay::GunHand* hand = conductor ? conductor->GetGunHand() : nullptr;
    auto* manager = conductor ? conductor->GetTargetManager() : nullptr;
    if (!hand || !manager) return;
    if (ready) {
      // The player holds the muzzle down on the lane against the climb of the recoil.
      if (auto* look = GamePlay::PlayerController::Instance.Get()) look->SetPitch(6);
      if (GamePlay::FPSGun* gun = hand->GetFPSGun(); firing && gun && !gun->Attacking()) hand->StartAttacking();
      return;
    }
    manager->_maxTargetsAtATime = 4;
    manager->Spawn(4 - static_cast<int>(manager->Targets().size()), false);
    for (GamePlay::Target* t : manager->Targets())
      if (auto* timed = dynamic_cast<GamePlay::TimeoutTarget*>(t)) timed->SetTimeOut(1e6f);
    if (manager->Targets().size() < 4) return;
    SceneObject* lane = SceneObject::Find("LongLane(Clone)");
    if (!lane) lane = SceneObject::Find("Lane(Clone)");
    int holes = 0;
    for (int i = 0; lane && i < 200 && holes < 50; ++i) {
      float side = i % 2 ? 1.0f : -1.0f;
      Vector3 from{side * 2.6f, 0.4f + 0.06f * static_cast<float>(i % 17), 3.0f + 0.5f * static_cast<float>(i / 2)};
      if (GamePlay::Shoot(Ray(from, Vector3{side, 0.05f, 0.3f}.normalized()))) ++holes;
    }
    manager->StopCreating();
    ready = true;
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
  const bool holdFire = shot != "--no-fire";
  if (!holdFire) shot.clear();
  const std::filesystem::path profile = std::filesystem::temp_directory_path() / "fieldstrip-range-bench";
  std::filesystem::remove_all(profile);
  AppFolders::UseProfile(profile.string());
  Resources resources(FIELDSTRIP_SOURCE_ASSETS);
  ProvideGeneratedSounds(resources);
  ProvidePopUpTemplates(resources);
  ProvideEconomyTemplates(resources);
  World world;
  Platform platform;
  platform.frameCap = 0;
  InstallPlatform(world, platform);
  SceneManager scenes(world, resources);
  Random::InitState(4);
  scenes.LoadScene("1 LevelChooser");  // the catalogue and the wallet come up with it
  world.StepFrames(3, 1.0f / 60);
  GameManager::MShootingRangeLoadDetails() = {"2", 0, 1};
  scenes.LoadScene("ShootingRange");
  SceneObject::Create("Director").AddComponent<RangeDirector>().firing = holdFire;
  RunWindowed(world, platform, 240);  // warm-up: the gun is set up, targets rise, holes are shot
  constexpr int kFrames = 240;
  auto start = std::chrono::steady_clock::now();
  int ran = RunWindowed(world, platform, kFrames, shot);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  auto* conductor = GamePlay::LevelManager::Instance.Get();
  auto* manager = conductor ? conductor->GetTargetManager() : nullptr;
  auto* hand = conductor ? conductor->GetGunHand() : nullptr;
  std::printf("{\"frames\":%d,\"msPerFrame\":%.2f,\"targetsUp\":%zu,\"shotsFired\":%d}\n", ran, ms / std::max(1, ran),
              manager ? manager->Targets().size() : 0, hand && hand->GetFPSGun() ? hand->GetFPSGun()->ShotsFired() : 0);
  world.SendApplicationQuit();
  std::filesystem::remove_all(profile);
  return 0;
}
