// Shooting-range progress on the resource manager: the stage a gun plays, and a win paying once.
#include <memory>
#include <vector>

#include "EconomyTest.h"
#include "persistence/PrefManager.h"

namespace fs::testing {
namespace {

using RM = ResourceManager;
using GamePlay::Level;
using GamePlay::LevelsGroup;

// Gives the manager three groups of five stages. A gun's numeric id is the index of its group, so
// guns "0", "1" and "2" have stages and others have none.
class RangeProgressTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    for (int g = 0; g < 3; ++g) {
      auto group = std::make_unique<LevelsGroup>();
      for (int no = 1; no <= 5; ++no) {
        Level l;
        l._levelNo = no;
        // The reward shows where it came from: 401 is stage 4 of group 1, and 302 is stage 3 of
        // group 2.
        l._reward = 100 * no + g;
        l._pointsNeededToCompleteLevel = 10.0f * no;
        group->_levels.push_back(l);
      }
      groups.push_back(std::move(group));
    }
    RM& m = StartManager();
    // The manager holds plain pointers. The fixture owns the groups, and their addresses stay
    // valid because each one is allocated separately.
    for (auto& g : groups) m._levelGroup.push_back(g.get());
  }
  // The stored number is the highest completed stage, with 0 for a gun that has not completed one.
  static int Progress(const std::string& gunId) { return PrefManager::GetInt("Lvl_" + gunId, 0); }

  std::vector<std::unique_ptr<LevelsGroup>> groups;
};

TEST_F(RangeProgressTest, ParseFastReadsDecimalIdsAndRefusesOthers) {
  struct Case {
    const char* id;
    int index;
  };
  // 2147483647 is the largest int and still fits, while one more gives -1 instead of wrapping.
  // Empty text gives 0, in line with an empty gun id being read as "0". Leading zeros are
  // accepted, signs and spaces are not.
  for (Case c : {Case{"7", 7}, Case{"12", 12}, Case{"0", 0}, Case{"007", 7}, Case{"", 0}, Case{"2147483647", 2147483647},
                 Case{"2147483648", -1}, Case{"99999999999", -1}, Case{"m4", -1}, Case{"1a", -1}, Case{"-1", -1},
                 Case{" 1", -1}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(RM::ParseFast(c.id), c.index);
  }
}

TEST_F(RangeProgressTest, FreshGunPlaysStageOneAndAWinStoresItAndPaysOnce) {
  // With no stage number given, the lookup takes the one after the stored progress: 0 + 1 = 1.
  const Level* level = RM::GetLevelForGun("0");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->LevelNo(), 1);
  EXPECT_FALSE(RM::IsLevelCompletedForGun("0", 1));

  std::vector<int> raised;
  // The handler is added after startup, so the grant of 1500 coins is not among the recorded
  // values.
  RM::CoinsChanged.Add([&](int c) { raised.push_back(c); });
  EXPECT_EQ(RM::CompleteLevelForGun("0", *level), 100);
  EXPECT_EQ(Progress("0"), 1);
  EXPECT_EQ(RM::Coins(), 1500 + 100);
  EXPECT_TRUE(RM::IsLevelCompletedForGun("0", 1));
  EXPECT_FALSE(RM::IsLevelCompletedForGun("0", 2));

  EXPECT_EQ(RM::CompleteLevelForGun("0", *level), 0) << "a completed stage pays nothing again";
  EXPECT_EQ(RM::Coins(), 1600);
  // A single entry shows that the repeated win raised no event either.
  EXPECT_EQ(raised, std::vector<int>{1600});
  ASSERT_NE(RM::GetLevelForGun("0"), nullptr);
  EXPECT_EQ(RM::GetLevelForGun("0")->LevelNo(), 2);
  EXPECT_EQ(Progress("1"), 0) << "progress is per gun";
}

TEST_F(RangeProgressTest, MiddleLastAndBeyondTheGroup) {
  // Progress 3 means stages 1 to 3 are done, so stage 4 comes next.
  PrefManager::SetInt("Lvl_1", 3);
  const Level* fourth = RM::GetLevelForGun("1");
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(fourth->LevelNo(), 4);
  EXPECT_EQ(RM::CompleteLevelForGun("1", *fourth), 401);
  EXPECT_EQ(Progress("1"), 4);

  // All five stages are done, so the lookup stays on the last one for replay, and winning it again
  // pays 0.
  PrefManager::SetInt("Lvl_2", 5);
  const Level* last = RM::GetLevelForGun("2");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->LevelNo(), 5);
  EXPECT_EQ(RM::CompleteLevelForGun("2", *last), 0);
  // Only the lookup by stored progress is held to the last stage. An explicit number past the end
  // gives null.
  EXPECT_EQ(RM::GetLevelForGun("2", 6), nullptr) << "no next stage after the last";

  PrefManager::SetInt("Lvl_2", 7);
  ASSERT_NE(RM::GetLevelForGun("2"), nullptr);
  EXPECT_EQ(RM::GetLevelForGun("2")->LevelNo(), 5) << "progress 7 in a group of 5 opens the last stage";
  EXPECT_EQ(Progress("2"), 7) << "replaying never lowers the stored progress";
  EXPECT_EQ(RM::Coins(), 1500 + 401);
}

TEST_F(RangeProgressTest, GunsWithoutAGroupGetNoStage) {
  // "3" is a valid number but lies past the three groups. The other ids are refused by the parser,
  // and all four end in null.
  for (const char* id : {"3", "m4", "-1", "99999999999"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(RM::GetLevelForGun(id), nullptr);
    EXPECT_EQ(RM::GetLevelForGun(id, 1), nullptr);
  }
  // The group list can contain empty slots, so an index in range is not enough. The neighbouring
  // group must keep working.
  RM::Instance()->_levelGroup[1] = nullptr;  // an unset slot in the array
  EXPECT_EQ(RM::GetLevelForGun("1"), nullptr);
  ASSERT_NE(RM::GetLevelForGun("2", 3), nullptr);
  EXPECT_EQ(RM::GetLevelForGun("2", 3)->Reward(), 302);
}

TEST_F(RangeProgressTest, ANegativeRewardInTheDataTakesNoCoins) {
  // A copy is changed, so the group that the manager points to keeps its proper reward.
  Level broken = *RM::GetLevelForGun("0");
  broken._reward = -500;
  EXPECT_EQ(RM::CompleteLevelForGun("0", broken), 0);
  EXPECT_EQ(RM::Coins(), 1500);
  EXPECT_EQ(Progress("0"), 1) << "the win still counts";
}

TEST_F(RangeProgressTest, ProgressSurvivesARestart) {
  RM::CompleteLevelForGun("0", *RM::GetLevelForGun("0"));
  RM& m = RestartManager();
  // The new manager starts with no groups, so they are handed over again. Only progress and coins
  // come from the store.
  for (auto& g : groups) m._levelGroup.push_back(g.get());
  EXPECT_EQ(RM::GetLevelForGun("0")->LevelNo(), 2);
  EXPECT_EQ(RM::Coins(), 1600);
}

}  // namespace
}  // namespace fs::testing
