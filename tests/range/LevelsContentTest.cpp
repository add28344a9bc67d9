// The shipped stages: five per catalogue gun, numbered 1-5, with rewards that grow with the gun.
#include <string>

#include "economy/EconomyTest.h"
#include "platform/data/Resources.h"

namespace fs::testing {
namespace {

class LevelsContentTest : public StoreTest {
 protected:
  Resources resources{FS_SOURCE_ASSETS};
};

TEST_F(LevelsContentTest, EveryCatalogueGunHasFiveStagesThatPayMoreAsTheyGetHarder) {
  const SceneObject* tmpl = resources.Template("Economy/ResourceManager");
  ASSERT_NE(tmpl, nullptr);
  Instantiate(*tmpl);
  int lastGunTotal = 0;
  for (const auto& gun : ResourceManager::gunsDetails()) {
    SCOPED_TRACE(gun.Name());
    const GamePlay::LevelsGroup* group = ResourceManager::LevelGroupForGun(gun.Id());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Levels().size(), 5u);
    int total = 0, lastReward = 0;
    float lastPoints = 0;
    for (int no = 1; no <= 5; ++no) {
      SCOPED_TRACE(no);
      const GamePlay::Level& l = group->Levels()[static_cast<size_t>(no - 1)];
      EXPECT_EQ(l.LevelNo(), no);
      EXPECT_GT(l.Reward(), lastReward);
      EXPECT_GT(l.PointsNeededToCompleteLevel(), lastPoints);
      EXPECT_FALSE(l.MGamePlaySettings().NoTime());
      EXPECT_GE(l.MGamePlaySettings().GamePlayTime(), 30);
      lastReward = l.Reward();
      lastPoints = l.PointsNeededToCompleteLevel();
      total += l.Reward();
    }
    // A gun's stages together pay less than the dearest gun costs, so stages alone do not buy every gun.
    EXPECT_GT(total, lastGunTotal);
    EXPECT_LT(total, 4000);
    lastGunTotal = total;
    EXPECT_EQ(ResourceManager::GetLevelForGun(gun.Id())->LevelNo(), 1);
  }
}

}  // namespace
}  // namespace fs::testing
