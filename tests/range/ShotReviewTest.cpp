/*
 * Checks how a range run is recorded and remembered. A ShotReview takes each shot with its time
 * and, for a hit, a mark, and derives its figures from them. GunRangeStats keeps a gun's best
 * scores and total rounds across runs as text in the data store, so its tests feed it damaged and
 * oversized records as well as good ones. The last test casts rays at posed cards to show where a
 * mark comes from: a ray hit is turned into a zone and a point on the card.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "persistence/DataManager.h"
#include "persistence/StoreTest.h"
#include "platform/core/Transform.h"
#include "range/review/GunRangeStats.h"
#include "range/review/ShotReview.h"
#include "TargetFixture.h"

namespace fs::testing {
namespace {

using GamePlay::GunRangeStats;
using GamePlay::HitMark;
using GamePlay::PartType;
using GamePlay::ShotReview;

// The point is the same for every mark, as the figures depend on the zone alone.
HitMark Mark(PartType zone) { return {zone, {0, 0.4f}}; }

TEST(ShotReviewTest, FiguresCountEveryRoundAndHaveNoneBeforeTheirFirstShotOrHit) {
  ShotReview review;
  EXPECT_EQ(review.Shots(), 0);
  EXPECT_EQ(review.Accuracy(), std::nullopt);  // 0 shots: no accuracy, not 0 % or a division by zero
  EXPECT_EQ(review.HeadShare(), std::nullopt);
  EXPECT_EQ(review.FirstHitSeconds(), std::nullopt);

  // A shot without a mark is a miss. Accuracy now exists and is 0, while the figures that need a
  // hit stay empty.
  review.Record(0.5f, std::nullopt);
  EXPECT_EQ(review.Accuracy(), 0.0f);
  EXPECT_EQ(review.HeadShare(), std::nullopt);  // shots but no hit yet
  EXPECT_EQ(review.FirstHitSeconds(), std::nullopt);

  review.Record(1.25f, Mark(PartType::Head));
  review.Record(2.0f, Mark(PartType::Center));
  review.Record(3.0f, std::nullopt);
  EXPECT_EQ(review.Shots(), 4);
  EXPECT_EQ(review.Hits(), 2);
  EXPECT_EQ(review.Misses(), 2);
  EXPECT_EQ(review.HitsIn(PartType::Head), 1);
  EXPECT_EQ(review.HitsIn(PartType::Other), 0);
  EXPECT_FLOAT_EQ(*review.Accuracy(), 0.5f);
  // The share is taken of the hits, not of the shots: one head hit out of two hits is 0.5, where
  // four shots would give 0.25.
  EXPECT_FLOAT_EQ(*review.HeadShare(), 0.5f);
  EXPECT_FLOAT_EQ(*review.FirstHitSeconds(), 1.25f);  // the first hit's time stays
}

TEST(ShotReviewTest, MarksStopAtTheBoundWhileTheFiguresGoOnCounting) {
  ShotReview review;
  // Forty more than can be plotted, so exactly 40 must turn up as unplotted while every hit is
  // counted.
  const int hits = ShotReview::MaxMarks + 40;
  for (int i = 0; i < hits; ++i) review.Record(1.0f + static_cast<float>(i), HitMark{PartType::Other, {0.01f * static_cast<float>(i), 0.3f}});
  // A miss after the bound raises the shots to hits + 1 and leaves the marks alone.
  review.Record(500, std::nullopt);
  EXPECT_EQ(review.Marks().size(), static_cast<size_t>(ShotReview::MaxMarks));
  EXPECT_EQ(review.UnplottedHits(), 40);
  EXPECT_EQ(review.Hits(), hits);
  EXPECT_EQ(review.Shots(), hits + 1);
  EXPECT_FLOAT_EQ(review.Marks().back().onCard.x, 0.01f * (ShotReview::MaxMarks - 1));  // the first ones are kept
}

TEST(GunRangeStatsTest, DamagedOrForeignTextIsNoRecordAndBadEntriesAreDroppedOneByOne) {
  const char* damaged[] = {"", "not json", "[1,2]", "{\"rounds\":", "\"text\"", "42", "null"};
  for (const char* text : damaged) EXPECT_EQ(GunRangeStats::Parse(text), std::nullopt) << text;
  // This text is well-formed, but its padding alone fills the allowed size, so it is refused for
  // its length.
  EXPECT_EQ(GunRangeStats::Parse("{\"best\":{}, \"pad\":\"" + std::string(GunRangeStats::MaxRecordBytes, 'x') + "\"}"), std::nullopt);

  // Each row gives a text, the rounds and the best scores that survive. Rounds that are negative,
  // fractional or too big for the type become 0, while a whole number above the bound is held at
  // MaxRounds. An entry needs a plain stage number from 1 to 9999 as its key and a whole score
  // that fits an int, so "01", " 7" and "10000" are dropped and "9999" stays.
  const struct {
    const char* text;
    int64_t rounds;
    std::map<int, int> best;
  } cases[] = {
      {"{\"rounds\":12,\"best\":{\"1\":40,\"3\":-5}}", 12, {{1, 40}, {3, -5}}},
      {"{}", 0, {}},
      {"{\"rounds\":-3,\"best\":[1,2]}", 0, {}},
      {"{\"rounds\":2.5,\"best\":{\"2\":\"7\",\"4\":1.5,\"5\":99999999999,\"6\":9}}", 0, {{6, 9}}},
      {"{\"rounds\":1e30,\"best\":{\"0\":1,\"01\":2,\"x\":3,\"-1\":4,\"10000\":5,\" 7\":6,\"9999\":7}}", 0, {{9999, 7}}},
      {"{\"rounds\":18446744073709551615}", 0, {}},
      {"{\"rounds\":9007199254740993}", GunRangeStats::MaxRounds, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<GunRangeStats> stats = GunRangeStats::Parse(c.text);
    // Bad fields do not make the record void: it must still parse, and only then may it be read.
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->Rounds(), c.rounds);
    EXPECT_EQ(stats->BestScores(), c.best);
  }
}

TEST(GunRangeStatsTest, RunsKeepTheBestScoreAndAddRoundsWithinTheBounds) {
  GunRangeStats stats;
  stats.AddRun(1, 30, 12);
  stats.AddRun(1, 20, 8);   // a worse run keeps the best
  stats.AddRun(2, 0, 0);    // a stage played without a shot is still recorded
  stats.AddRun(0, 99, 5);   // no such stage: only its rounds count
  EXPECT_EQ(stats.BestScore(1), 30);
  EXPECT_EQ(stats.BestScore(2), 0);
  EXPECT_EQ(stats.BestScore(0), std::nullopt);
  // 12 + 8 + 0 + 5: the worse run and the run without a valid stage add their rounds too.
  EXPECT_EQ(stats.Rounds(), 25);
  // Writing and reading back must lose nothing, including the score of 0 for stage 2.
  std::optional<GunRangeStats> back = GunRangeStats::Parse(stats.ToText());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Rounds(), 25);
  EXPECT_EQ(back->BestScores(), stats.BestScores());

  stats.AddRun(3, 1, GunRangeStats::MaxRounds);
  EXPECT_EQ(stats.Rounds(), GunRangeStats::MaxRounds);  // held at the bound, never wrapping
  // Stages 1 to 3 are already recorded, so the loop fills the rest up to MaxStages and the ten
  // after that find no room. They are turned away rather than pushing out older stages.
  for (int stage = 1; stage <= GunRangeStats::MaxStages + 10; ++stage) stats.AddRun(stage, stage, 1);
  EXPECT_EQ(static_cast<int>(stats.BestScores().size()), GunRangeStats::MaxStages);
  EXPECT_EQ(stats.BestScore(GunRangeStats::MaxStages + 1), std::nullopt);
  EXPECT_LT(stats.ToText().size(), 2048u);

  // Built as text because AddRun would stop at the bound by itself; the parser has to apply the
  // same bound to a record with 200 stages.
  std::string many = "{\"best\":{";
  for (int stage = 1; stage <= 200; ++stage) many += (stage > 1 ? ",\"" : "\"") + std::to_string(stage) + "\":1";
  std::optional<GunRangeStats> capped = GunRangeStats::Parse(many + "}}");
  ASSERT_TRUE(capped);
  EXPECT_EQ(static_cast<int>(capped->BestScores().size()), GunRangeStats::MaxStages);
}

class GunRangeStatsStoreTest : public StoreTest {};

TEST_F(GunRangeStatsStoreTest, ADamagedStoredRecordStartsAgainAndIsReplacedByTheNextRun) {
  EXPECT_EQ(GunRangeStats::Load("7").Rounds(), 0);  // none stored
  // Cut off in the middle, as an interrupted write might leave it. It is stored under the real
  // key, so Load meets it the usual way.
  DataManager::SetString(GunRangeStats::KeyFor("7"), "{\"rounds\":3,\"best\":{\"1\":");
  GunRangeStats stats = GunRangeStats::Load("7");
  EXPECT_EQ(stats.Rounds(), 0);
  EXPECT_TRUE(stats.BestScores().empty());
  stats.AddRun(1, 15, 4);
  GunRangeStats::Store("7", stats);
  // The whole text is compared, which fixes the key and the layout of the stored record: a change
  // to either would lose the records players already have.
  EXPECT_EQ(DataManager::GetString("RangeStats_7"), "{\"best\":{\"1\":15},\"rounds\":4}");
  EXPECT_EQ(GunRangeStats::Load("7").BestScore(1), 15);
}

// A hit is kept in the frame of the card that carries the zones, so the same spot on the card gives
// the same mark however the target stands, turns or swings on its hinge.
TEST_F(TargetTest, AHitIsMarkedWhereItLandsOnTheCardWhateverItsPose) {
  // Upright, turned to the side, tipped back on the hinge, and all three axes at once.
  const struct {
    Vector3 at;
    Vector3 euler;
  } poses[] = {{{0, 0, 5}, {0, 0, 0}}, {{2, 0.5f, 9}, {0, 30, 0}}, {{-1, 0, 6}, {-40, 0, 0}}, {{0, 1, 4}, {20, -150, 10}}};
  const Vector2 spots[] = {{0, 1.1f}, {0.12f, 1.25f}, {-0.2f, 0.7f}};
  for (const auto& pose : poses) {
    SceneObject& card = SceneObject::Create("Card");
    // The zone is centred at height 1 and measures 0.5 by 0.8 by 0.1. It covers x from -0.25 to
    // 0.25 and y from 0.6 to 1.4, so all the spots lie on it, and its front face is at z = -0.05.
    Zone(card, "Other", PartType::Other, 5, {0, 1.0f, 0}, {0.5f, 0.8f, 0.1f});
    card.transform().SetPositionAndRotation(pose.at, Quaternion::Euler(pose.euler));
    Step(1);
    for (Vector2 spot : spots) {
      SCOPED_TRACE(::testing::Message() << "pose " << pose.euler.x << "," << pose.euler.y << " spot " << spot.x << "," << spot.y);
      Vector3 onFace = card.transform().TransformPoint({spot.x, spot.y, -0.05f});
      Vector3 toward = card.transform().forward();
      // The ray starts 3 units in front of the face and runs along the card's own forward axis. It
      // meets the card squarely in each pose, so the spot aimed at is the spot hit.
      std::optional<RaycastHit> hit = GamePlay::Cast(Ray(onFace - toward * 3.0f, toward));
      ASSERT_TRUE(hit);
      std::optional<HitMark> mark = GamePlay::HitMarkOf(*hit);
      ASSERT_TRUE(mark);
      EXPECT_EQ(mark->zone, PartType::Other);
      EXPECT_NEAR(mark->onCard.x, spot.x, 1e-3f);
      EXPECT_NEAR(mark->onCard.y, spot.y, 1e-3f);
    }
    // Removed at once, so that this card cannot stand in the way of the rays for the next pose.
    DestroyImmediate(&card);
  }
  // Scenery is no mark: a wall on the bullet layers is a miss for the review.
  SceneObject& wall = SceneObject::Create("Wall");
  wall.transform().SetPosition({0, 0, 5});
  wall.AddComponent<BoxCollider>().size = {4, 4, 0.2f};
  Step(1);
  std::optional<RaycastHit> hit = GamePlay::Cast(Ray({0, 0, 0}, Vector3::forward()));
  // The ray must really strike the wall; otherwise the missing mark would prove nothing about
  // scenery.
  ASSERT_TRUE(hit);
  EXPECT_EQ(GamePlay::HitMarkOf(*hit), std::nullopt);
}

}  // namespace
}  // namespace fs::testing
