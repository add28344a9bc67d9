/*
 * Plays HouseAdvertising's cards in a stepped UI world and checks which ShowResult a show reports,
 * when, and how often. The fixture's Show appends each callback's result to one vector, so
 * comparing that vector checks order and count together. Card finds the live card through the
 * active canvases, and SkipButton starts from that card. A show ends by countdown, skip,
 * destruction or refusal, and the tests step the world up to and past those moments. The teardown
 * test builds its own World because the world has to die before the results are read.
 */
#include <gtest/gtest.h>

#include "UiTest.h"
#include "platform/core/Time.h"
#include "platform/services/HouseAdCard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"

namespace fs {
namespace {

class HouseAdTest : public testing::UiTest {
 protected:
  // Initialize is needed before any show: the `fresh` service further down, which never gets it,
  // is not ready and fails its show.
  void SetUp() override {
    UiTest::SetUp();
    ads.Initialize("1234567", false);
  }
  void Show(const std::string& placement) {
    ads.Show(placement, {[this](ShowResult r) { results.push_back(r); }});
  }
  // Looks the card up anew on each call and gives null once it is gone, so no test keeps a pointer
  // to a destroyed card.
  HouseAdCard* Card() {
    for (auto* c : Canvas::ActiveCanvases())
      if (auto* card = c->GetComponent<HouseAdCard>()) return card;
    return nullptr;
  }
  Button* SkipButton() {
    auto* card = Card();
    // The true argument includes inactive objects; the tests find the button while its activeSelf
    // is still false.
    return card ? card->sceneObject().GetComponentInChildren<Button>(true) : nullptr;
  }
  // Adding 0.5 before the cast rounds to the nearest frame: a quotient of 269.99 gives 270 steps,
  // where plain truncation would give 269.
  void StepSeconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }

  HouseAdvertising ads;
  std::vector<ShowResult> results;
};

TEST_F(HouseAdTest, RewardedCardCountsDownWithoutSkipAndFinishesOnce) {
  ASSERT_TRUE(ads.IsReady("rewardedVideo"));
  Show("rewardedVideo");
  ASSERT_NE(Card(), nullptr);
  EXPECT_TRUE(ads.isShowing());
  EXPECT_FALSE(ads.IsReady("rewardedVideo"));  // one card at a time
  EXPECT_EQ(Card()->sceneObject().scene(), &world.persistentScene());  // a scene change does not end it
  EXPECT_EQ(Card()->countdownLabel->text, "Reward in 5");

  // Half a second of the five is left and the label still says 1, so the countdown rounds up and
  // does not show 0 before the reward is due.
  StepSeconds(4.5f);
  EXPECT_TRUE(results.empty());
  ASSERT_NE(SkipButton(), nullptr);
  EXPECT_FALSE(SkipButton()->sceneObject().activeSelf());
  EXPECT_EQ(Card()->countdownLabel->text, "Reward in 1");

  StepSeconds(1.0f);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
  Step();
  EXPECT_EQ(Card(), nullptr);
  EXPECT_FALSE(ads.isShowing());
  EXPECT_TRUE(ads.IsReady("rewardedVideo"));
  // Two more seconds after the end would expose a callback that fires again.
  StepSeconds(2);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(HouseAdTest, SkippableCardOffersSkipAfterAFewSecondsAndAClickSkips) {
  Show("video");
  // The button is hidden at 2.5 s and shown at 3.5 s, so the skip delay has to lie between the
  // two.
  StepSeconds(2.5f);
  ASSERT_NE(SkipButton(), nullptr);
  EXPECT_FALSE(SkipButton()->sceneObject().activeSelf());
  // Calling Skip directly goes round the hidden button, so the card itself has to check the time.
  Card()->Skip();  // too early: ignored
  EXPECT_TRUE(results.empty());

  StepSeconds(1.0f);
  ASSERT_TRUE(SkipButton()->sceneObject().activeSelf());
  Click(SkipButton()->GetComponent<RectTransform>()->screenRect().center());
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
  EXPECT_EQ(Card(), nullptr);
}

TEST_F(HouseAdTest, CardCoversTheGameAndASecondShowFailsWithoutEndingTheFirst) {
  auto& under = Box("GameButton", {0, 0}, {1280, 720});
  under.sceneObject().AddComponent<Image>();
  int gameClicks = 0;
  under.sceneObject().AddComponent<Button>().onClick.AddListener([&] { ++gameClicks; });
  // Proves the game button does receive clicks; without this, an unchanged count under the card
  // would mean nothing.
  Click({640, 360});
  ASSERT_EQ(gameClicks, 1);

  Show("rewardedVideo");
  // The second show gets its Failed inside the call, while the first card stays up and later adds
  // Finished behind it.
  Show("video");
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
  Click({640, 360});
  Click({1200, 680});  // where a skip button would be
  EXPECT_EQ(gameClicks, 1);
  StepSeconds(5.1f);
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Finished}));
  Click({640, 360});
  EXPECT_EQ(gameClicks, 2);
}

TEST_F(HouseAdTest, CardPlaysOnWhileTheGameIsPaused) {
  // At scale 0 scaled time stands still, so the card can only reach its end by counting unscaled
  // time. The scale is static and is put back for later tests.
  Time::SetTimeScale(0);
  Show("rewardedVideo");
  StepSeconds(5.2f);
  Time::SetTimeScale(1);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
}

TEST_F(HouseAdTest, CardDestroyedBeforeItsEndReportsFailed) {
  Show("video");
  Step();
  DestroyImmediate(&Card()->sceneObject());
  // Checked without another step: the destruction itself has to deliver the result.
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
  EXPECT_FALSE(ads.isShowing());
}

// Three causes, one Failed each: a placement that is not known, one switched to not ready, and a
// service that was not initialised.
TEST_F(HouseAdTest, NotReadyUnknownOrUninitialisedPlacementsFailAtOnce) {
  Show("banner");
  ads.SetReady("video", false);
  EXPECT_FALSE(ads.IsReady("video"));
  EXPECT_TRUE(ads.IsReady("rewardedVideo"));
  Show("video");
  HouseAdvertising fresh;
  EXPECT_FALSE(fresh.IsReady("video"));
  fresh.Show("video", {[this](ShowResult r) { results.push_back(r); }});
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Failed, ShowResult::Failed}));
  EXPECT_EQ(Card(), nullptr);
  ads.Show("banner", {});  // no callback: nothing to call, nothing breaks
}

TEST_F(HouseAdTest, SetOutcomeEndsShowsAtOnceWithIt) {
  // With an outcome set, the result arrives inside Show and no card is built, so the test needs no
  // step.
  ads.SetOutcome(ShowResult::Skipped);
  Show("rewardedVideo");
  ads.SetOutcome(ShowResult::Failed);
  Show("video");
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Failed}));
  EXPECT_EQ(Card(), nullptr);
}

TEST_F(HouseAdTest, KeepsTheConsentMetadataAndGameId) {
  MetaData gdpr("gdpr");
  gdpr.Set("consent", "false");
  ads.SetMetaData(gdpr);
  // Setting the same category again replaces the earlier value; a category that was not set reads
  // as empty entries.
  gdpr.Set("consent", "true");
  ads.SetMetaData(gdpr);
  EXPECT_EQ(ads.metaData("gdpr").entries.at("consent"), "true");
  EXPECT_TRUE(ads.metaData("other").entries.empty());
  EXPECT_EQ(ads.gameId(), "1234567");
}

TEST(HouseAdSetting, ParsesReadinessAndOutcome) {
  // One settings object takes all three parses, so "play" has to clear the outcome that "skipped"
  // left behind.
  HouseAdSettings s;
  EXPECT_TRUE(ParseHouseAdSetting("not-ready, skipped", s));
  EXPECT_FALSE(s.ready);
  EXPECT_EQ(s.outcome, ShowResult::Skipped);
  EXPECT_TRUE(ParseHouseAdSetting("ready,play", s));
  EXPECT_TRUE(s.ready);
  EXPECT_FALSE(s.outcome.has_value());
  EXPECT_FALSE(ParseHouseAdSetting("ready,maybe", s));
  EXPECT_TRUE(s.ready);
}

}  // namespace
}  // namespace fs

namespace fs {
namespace {

TEST(HouseAdTeardown, AWorldGoingAwayMidAdReportsFailedOnce) {
  // Shared ownership keeps the vector alive after the block. Locals die in reverse order, so `ads`
  // goes before the world that holds the card, and the two teardowns together must report exactly
  // once.
  auto results = std::make_shared<std::vector<ShowResult>>();
  {
    World world;
    HouseAdvertising ads;
    ads.Initialize("1", false);
    ads.Show("rewardedVideo", {[results](ShowResult r) { results->push_back(r); }});
    world.Step(1.0f / 60);
  }
  EXPECT_EQ(*results, std::vector<ShowResult>{ShowResult::Failed});
}

}  // namespace
}  // namespace fs
