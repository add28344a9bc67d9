// Which stage a gun plays from its stored progress, and what makes two levels the same level.
#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "range/LevelsGroup.h"

namespace fs::GamePlay {
namespace {

Level Stage(int no, int reward = 100) {
  Level l;
  l._levelNo = no;
  l._reward = reward;
  return l;
}

LevelsGroup GroupOf(const std::vector<int>& numbers) {
  LevelsGroup g;
  for (int n : numbers) g._levels.push_back(Stage(n));
  return g;
}

TEST(LevelsGroupTest, LevelToPlayFromProgress) {
  struct Case {
    std::vector<int> group;
    int completed;
    int expected;  // 0: none
  };
  const std::vector<Case> cases = {
      {{1, 2, 3, 4, 5}, 0, 1},   // fresh install
      {{1, 2, 3, 4, 5}, 3, 4},
      {{1, 2, 3, 4, 5}, 5, 5},   // every stage done: the last is replayed
      {{1, 2, 3, 4, 5}, 7, 5},   // progress beyond the group: the highest stage below it
      {{1, 2, 4, 5}, 2, 4},      // a gap in the numbering is skipped, not a dead end
      {{1, 2, 5}, 3, 5},
      {{3, 1, 2}, 1, 2},         // list order does not matter
      {{1, 2, 3}, -4, 1},        // a damaged counter still plays the first stage
      {{2, 3}, 9, 3},
      {{4, 5}, 1, 4},
      {{}, 0, 0},                // an empty group has nothing to play
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "completed " << c.completed << ", group of " << c.group.size());
    LevelsGroup g = GroupOf(c.group);
    const Level* l = g.LevelToPlay(c.completed);
    if (c.expected == 0) {
      EXPECT_EQ(l, nullptr);
    } else {
      ASSERT_NE(l, nullptr);
      EXPECT_EQ(l->LevelNo(), c.expected);
    }
  }
}

TEST(LevelsGroupTest, FindTakesTheFirstOfANumberAndLevelAfterTheNextAbove) {
  LevelsGroup g;
  g._levels = {Stage(1, 10), Stage(3, 30), Stage(3, 31), Stage(6, 60)};
  ASSERT_NE(g.Find(3), nullptr);
  EXPECT_EQ(g.Find(3)->Reward(), 30);
  EXPECT_EQ(g.Find(2), nullptr);
  ASSERT_NE(g.LevelAfter(3), nullptr);
  EXPECT_EQ(g.LevelAfter(3)->LevelNo(), 6);
  EXPECT_EQ(g.LevelAfter(6), nullptr);
  int seen = 0;
  for (const Level& l : g) seen += l.LevelNo();
  EXPECT_EQ(seen, 13) << "the group is a sequence of its levels";
}

TEST(LevelsGroupTest, LevelsWithOneNumberAreEqualWhateverElseDiffers) {
  Level a = Stage(4, 100), b = Stage(4, 900), c = Stage(5, 100);
  b._pointsNeededToCompleteLevel = 99;
  b._mGamePlaySettings._noTime = true;
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == c);
  EXPECT_EQ(std::hash<Level>()(a), 1004u);
  std::unordered_set<Level> set{a, b, c};
  EXPECT_EQ(set.size(), 2u);
}

TEST(LevelsGroupTest, TheConstructorKeepsAllButTheTargetSettingsAndAnEqualScoreWins) {
  TargetSettings spawn;
  spawn._maxTargetsAtATime = 4;
  Level l({"Range/Env", "Range/Targets"}, spawn, {45, false}, 2, 12);
  EXPECT_EQ(l.LevelNo(), 2);
  EXPECT_FLOAT_EQ(l.PointsNeededToCompleteLevel(), 12.0f);
  EXPECT_EQ(l.MEnvironmentSetup().TargetManagerPref(), "Range/Targets");
  EXPECT_FLOAT_EQ(l.MGamePlaySettings().GamePlayTime(), 45);
  EXPECT_EQ(l.Reward(), 0);
  EXPECT_TRUE(l.IsWonBy(12));
  EXPECT_TRUE(l.IsWonBy(13));
  EXPECT_FALSE(l.IsWonBy(11.99f));
}

}  // namespace
}  // namespace fs::GamePlay
