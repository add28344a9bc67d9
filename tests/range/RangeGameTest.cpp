// The range game's rules: what scores, what counts as a special shot, when the clock ends the game
// and whether it is won, and the timer and score texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "range/game/RangeGame.h"

namespace fs::GamePlay {
namespace {

// Sets just the values these rules depend on: the points to reach, the seconds on the clock and
// whether there is a clock at all.
Level Stage(float pointsNeeded, float seconds, bool noTime = false) {
  Level l;
  l._pointsNeededToCompleteLevel = pointsNeeded;
  l._mGamePlaySettings._gamePlayTime = seconds;
  l._mGamePlaySettings._noTime = noTime;
  return l;
}

// A new game ignores hits and time until Start, so most tests begin from here.
RangeGame Playing(const Level& level) {
  RangeGame game(level);
  game.Start();
  return game;
}

TEST(RangeGameTest, HitsScoreTheirPointsTruncated) {
  RangeGame game = Playing(Stage(100, 60));
  // The fraction is dropped per hit and not carried over: 12.7, 0.9 and 20 add up to 33.6, yet the
  // score ends at 12 + 0 + 20 = 32.
  EXPECT_TRUE(game.Damaged(12.7f));
  EXPECT_EQ(game.Score(), 12);
  EXPECT_FALSE(game.Damaged(0.9f)) << "a hit worth less than a point changes nothing";
  // NaN has no integer value and converting it is undefined, so it has to be refused before the
  // cast.
  EXPECT_FALSE(game.Damaged(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(game.Damaged(20));
  EXPECT_EQ(game.Score(), 32);
  // Far above the largest int, so the amount must be limited before it is converted and added. The
  // hit still counts as a change.
  EXPECT_TRUE(game.Damaged(1e12f));
  EXPECT_EQ(game.Score(), std::numeric_limits<int>::max()) << "the score holds at the top, never wraps";
}

TEST(RangeGameTest, KillsCountAndHeadAndCentreAreSpecial) {
  RangeGame game = Playing(Stage(100, 60));
  EXPECT_EQ(game.Died(PartType::Head), SpecialShot::HeadShot);
  EXPECT_EQ(game.Died(PartType::Center), SpecialShot::Perfect);
  EXPECT_EQ(game.Died(PartType::Center), SpecialShot::Perfect);
  EXPECT_EQ(game.Died(PartType::Other), SpecialShot::None);
  EXPECT_EQ(game.ShootedTargets(), 4);
  EXPECT_EQ(game.SpecialShots(SpecialShot::HeadShot), 1);
  EXPECT_EQ(game.SpecialShots(SpecialShot::Perfect), 2);
  // The ordinary kill is part of the four targets, but it is not tallied as a special shot of kind
  // None.
  EXPECT_EQ(game.SpecialShots(SpecialShot::None), 0);
}

TEST(RangeGameTest, NothingCountsBeforeTheStartOrAfterTheEnd) {
  RangeGame game(Stage(10, 60));
  EXPECT_FALSE(game.Damaged(20));
  EXPECT_EQ(game.Died(PartType::Head), SpecialShot::None);
  EXPECT_FALSE(game.Tick(100)) << "the clock runs only while playing";
  game.Start();
  // Tick returns true on the one call that ends the game. Exactly 60 of 60 seconds is enough, and
  // the End that follows finds the game already over.
  EXPECT_TRUE(game.Tick(60));
  EXPECT_FALSE(game.End()) << "a game ends once";
  EXPECT_FALSE(game.Damaged(20));
  EXPECT_EQ(game.Died(PartType::Head), SpecialShot::None);
  EXPECT_EQ(game.Score(), 0);
  EXPECT_EQ(game.ShootedTargets(), 0);
  EXPECT_EQ(game.CurrentState(), RangeGame::State::Over);
}

TEST(RangeGameTest, TheClockEndsTheGameWonAtThePointsNeeded) {
  struct Case {
    int score;
    bool won;
  };
  for (const Case& c : std::vector<Case>{{99, false}, {100, true}, {140, true}, {0, false}}) {
    RangeGame game = Playing(Stage(100, 60));
    // The scores sit around the 100 points needed: 99 loses, while 100 already wins.
    game.Damaged(static_cast<float>(c.score));
    EXPECT_FALSE(game.Tick(59.9f));
    EXPECT_EQ(game.CurrentState(), RangeGame::State::Playing);
    EXPECT_FALSE(game.Tick(0)) << "a paused frame passes no time";
    // This brings the clock to 60.9 of 60 seconds, and the time left must hold at 0 instead of
    // going to -0.9.
    EXPECT_TRUE(game.Tick(1));
    EXPECT_EQ(game.TimeLeftToGameOver(), 0);
    EXPECT_EQ(game.IsWon(), c.won) << c.score;
  }
}

TEST(RangeGameTest, AStageWithoutClockIsWonTheMomentItsPointsAreReached) {
  RangeGame game = Playing(Stage(30, 60, true));
  EXPECT_FALSE(game.IsTimerMode());
  game.Damaged(20);
  EXPECT_FALSE(game.Tick(1000));
  game.Damaged(10);
  // The 30 points are reached by the hit, but it is Tick that ends the game, even when no time
  // passes.
  EXPECT_TRUE(game.Tick(0));
  EXPECT_TRUE(game.IsWon());
}

TEST(RangeGameTest, AStageWithoutAPlayableTimeHasNoClock) {
  // Zero, negative, endless or hour-long play times: the game would be over before the first shot
  // (or the timer could not show it); such a stage is played until its points are reached.
  for (float seconds : {0.0f, -5.0f, std::numeric_limits<float>::infinity(), std::nanf(""), 3600.0f}) {
    RangeGame game = Playing(Stage(10, seconds));
    EXPECT_FALSE(game.IsTimerMode()) << seconds;
    EXPECT_FALSE(game.Tick(1.0f / 60)) << seconds;
    game.Damaged(10);
    EXPECT_TRUE(game.Tick(1.0f / 60)) << seconds;
  }
  // 3599 seconds is still a playable time, shown as 59:59; one second more would need an hour.
  EXPECT_TRUE(RangeGame(Stage(10, 3599)).IsTimerMode());
}

TEST(RangeGameTest, TimerAndScoreTexts) {
  EXPECT_EQ(TimerText(60), "01:00");
  // Seconds are cut, not rounded, so 01:00 is not shown again once the clock has started.
  EXPECT_EQ(TimerText(59.99f), "00:59");
  EXPECT_EQ(TimerText(0), "00:00");
  EXPECT_EQ(TimerText(3599.5f), "59:59");
  EXPECT_EQ(TimerText(3600), "");
  EXPECT_EQ(TimerText(-1), "");
  // The points needed are always coloured, the score only once it has reached them.
  EXPECT_EQ(ScoreText(99, 100), "99 / <color=#00ff00ff>100</color>");
  EXPECT_EQ(ScoreText(100, 100), "<color=#00ff00ff>100</color> / <color=#00ff00ff>100</color>");
  EXPECT_EQ(ScoreText(3, 12.5f), "3 / <color=#00ff00ff>12.5</color>");
}

}  // namespace
}  // namespace fs::GamePlay
