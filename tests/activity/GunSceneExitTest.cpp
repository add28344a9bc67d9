// The gun scene as the game ships it, opened on its own: a save into another slot moves the live gun
// there, and the exits carry that slot even when the stored loaded slot names another one (a delete
// or an unlock of another slot records that one).
#include <memory>

#include "activity/gun/LevelManagerSim.h"
#include "core/GameManager.h"
#include "persistence/PrefManagerSim.h"
#include "persistence/StoreTest.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/services/Fakes.h"
#include "platform/services/Services.h"

namespace fs::testing {
namespace {

class GunSceneExitTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    resources = std::make_unique<Resources>(FIELDSTRIP_SOURCE_ASSETS);
    ProvideGeneratedSounds(*resources);
    fakes = InstallFakeServices();
    scenes = std::make_unique<SceneManager>(world, *resources);
  }
  void TearDown() override {
    StoreTest::TearDown();
    Services::Reset();
    scenes.reset();
    resources.reset();
  }
  std::unique_ptr<Resources> resources;
  std::unique_ptr<SceneManager> scenes;
  FakeServices fakes;
};

TEST_F(GunSceneExitTest, TheExitsCarryTheSlotTheLiveGunWasSavedInto) {
  GameManager::loadedGunDetails = {"0", 0, std::nullopt};
  ASSERT_TRUE(scenes->LoadScene("Gun Activity"));
  Step(3);
  LevelManagerSim* scene = LevelManagerSim::Instance();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->gun(), nullptr);
  EXPECT_EQ(scene->gun()->sceneObject().name(), "Gun_0_0");
  scene->MoveGunToSlot(2);
  EXPECT_EQ(scene->gunSlot(), 2);
  EXPECT_EQ(scene->gun()->sceneObject().name(), "Gun_0_2");
  PrefManagerSim::SetLoadedGunIndex("0", 1);
  scene->ExitToShootingRange();
  EXPECT_EQ(GameManager::MShootingRangeLoadDetails().gunId, "0");
  EXPECT_EQ(GameManager::MShootingRangeLoadDetails().loadIndex, 2);
  ASSERT_EQ(fakes.analytics->events.size(), 1u);
  EXPECT_EQ(fakes.analytics->events[0].name, "ShooringRangeStart");
}

}  // namespace
}  // namespace fs::testing
