/*
 * Checks advertising, analytics and the reward panels against fake services. A test sets which
 * video zones are ready and how a video ends, then reads back what was shown, the stored
 * countdowns and the coins. Two countdowns, for game overs and finished builds, live in the
 * preferences and decide when an interstitial is due. The reward tests wire labels and buttons by
 * hand and check the text and the clicks.
 */
#include <set>

#include "EconomyTest.h"
#include "economy/AdsManager.h"
#include "economy/AnalyticManager.h"
#include "economy/DaillyReward.h"
#include "economy/RewardTileUI.h"
#include "platform/services/Fakes.h"
#include "platform/services/Services.h"
#include "platform/storage/PreferenceStore.h"

namespace fs::testing {
namespace {

using VT = AdsManager::VideoType;

class AdsTest : public EconomyTest {
 protected:
  // The video counts are static, so they would carry over from one test to the next without the
  // reset.
  void SetUp() override {
    EconomyTest::SetUp();
    fakes = InstallFakeServices();
    AdsManager::ResetVideoCounts();
  }
  void TearDown() override {
    EconomyTest::TearDown();
    Services::Reset();
  }
  // The game id has to be in place before the component goes live, hence the inactive host. The
  // step lets start-up run before the manager is handed back.
  AdsManager& StartAds() {
    auto& o = SceneObject::Create("Ads");
    o.SetActive(false);
    auto& ads = o.AddComponent<AdsManager>();
    ads.gameIdAds = "4711";
    o.SetActive(true);
    Step();
    return ads;
  }
  void Ready(bool skippable, bool rewarded) {
    fakes.advertising->ready[AdsManager::ADS_SKIPPABLE_ZOON] = skippable;
    fakes.advertising->ready[AdsManager::ADS_REWARD_ZOON] = rewarded;
  }
  // Gives -1 for a key that was never written, which no expected countdown equals.
  int Stored(const char* key) { return Preferences::GetInt(key, -1); }

  FakeServices fakes;
};

TEST_F(AdsTest, InitPassesTheStoredConsentAsTextTwiceThenInitialises) {
  for (const char* stored : {"", "true", "false"}) {
    SCOPED_TRACE(stored);
    // The manager of the previous pass must be gone at once, without waiting for the end of a
    // frame, so that StartAds below sets up a new one.
    if (auto* a = AdsManager::Instance()) DestroyImmediate(&a->sceneObject());
    // New fakes start with an empty metadata list, so the count of 2 belongs to this pass alone.
    fakes = InstallFakeServices();
    // Preferences last from pass to pass, so the pass that writes nothing has to come first; it
    // expects "false" as the default.
    if (*stored) Preferences::SetString("GDPR_CONSENT", stored);
    auto& ads = StartAds();
    EXPECT_TRUE(ads.Inilized());
    EXPECT_EQ(fakes.advertising->initializedGameId, "4711");
    EXPECT_FALSE(fakes.advertising->testMode);
    ASSERT_EQ(fakes.advertising->metaDataSent.size(), 2u);
    for (const auto& m : fakes.advertising->metaDataSent) {
      EXPECT_EQ(m.category, "gdpr");
      EXPECT_EQ(m.entries.at("consent"), *stored ? stored : "false");
    }
    ads.Init();
    EXPECT_EQ(fakes.advertising->metaDataSent.size(), 2u);  // once only
  }
}

TEST_F(AdsTest, FreshInstallShowsTheFirstInterstitialOnTheThirdOrFourthGameOver) {
  auto& ads = StartAds();
  Ready(true, false);
  ads.OnGameOver();
  // The first game over draws 3 or 4 and stores one less. With 2 stored, the second and third
  // calls bring it to 0 and the video shows on game 3, which is left + 1.
  int left = Stored("GameOverLeftToShowAds");
  EXPECT_TRUE(left == 2 || left == 3) << left;
  EXPECT_TRUE(fakes.advertising->shown.empty());
  int games = 1;
  // The bound of 10 ends the loop if no video ever shows, and the count check below then fails.
  while (fakes.advertising->shown.empty() && games < 10) {
    ads.OnGameOver();
    ++games;
  }
  EXPECT_EQ(games, left + 1);
  EXPECT_EQ(fakes.advertising->shown, std::vector<std::string>{"video"});
  int reset = Stored("GameOverLeftToShowAds");
  EXPECT_TRUE(reset == 3 || reset == 4) << reset;
  EXPECT_FALSE(Preferences::HasKey("BuildDoneLeftToShowAds"));  // the other countdown is its own
}

TEST_F(AdsTest, CountdownWaitsAtZeroWithoutConnectionOrVideo) {
  auto& ads = StartAds();
  Ready(false, false);
  fakes.application->reachability = NetworkReachability::NotReachable;
  // One build brings the countdown to 0. The second must leave it there and not go negative, so
  // that the video is still due once connection and video are both back.
  AdsManager::SetBuildDoneLeftToShowAds(1);
  ads.OnBuildDone();
  ads.OnBuildDone();
  EXPECT_EQ(Stored("BuildDoneLeftToShowAds"), 0);
  EXPECT_TRUE(fakes.advertising->shown.empty());

  fakes.application->reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  Ready(true, false);
  ads.OnBuildDone();
  EXPECT_EQ(fakes.advertising->shown, std::vector<std::string>{"video"});
  int reset = Stored("BuildDoneLeftToShowAds");
  EXPECT_TRUE(reset == 3 || reset == 4) << reset;
}

TEST_F(AdsTest, UnreadCountdownsDrawThreeOrFourEachTime) {
  std::set<int> seen;
  // Reading an unset key draws a new value and does not store it. The many reads give both 3 and 4
  // ample chance to turn up.
  for (int i = 0; i < 200; ++i) seen.insert(AdsManager::GameOverLeftToShowAds());
  EXPECT_EQ(seen, (std::set<int>{3, 4}));
  EXPECT_FALSE(Preferences::HasKey("GameOverLeftToShowAds"));
}

TEST_F(AdsTest, RewardedVideoOutcomes) {
  StartAds();
  Ready(false, true);
  auto offer = [] {  // the coin offer of gun selection
    AdsManager::ShowVideoAds(VT::Full, [](bool watched) {
      if (watched) ResourceManager::AddCoins(1000);
    });
  };
  int before = ResourceManager::Coins();
  fakes.advertising->outcome = ShowResult::Finished;
  offer();
  EXPECT_EQ(ResourceManager::Coins(), before + 1000);
  EXPECT_EQ(AdsManager::GetShowVideoAdsCount(VT::Full), 1);

  // Both outcomes still play a video, which makes three shown in all, but neither pays coins nor
  // raises the count.
  for (ShowResult r : {ShowResult::Failed, ShowResult::Skipped}) {
    fakes.advertising->outcome = r;
    offer();
  }
  EXPECT_EQ(ResourceManager::Coins(), before + 1000);
  EXPECT_EQ(AdsManager::GetShowVideoAdsCount(VT::Full), 1);
  EXPECT_EQ(AdsManager::GetShowVideoAdsCount(VT::Skip), 0);
  EXPECT_EQ(fakes.advertising->shown.size(), 3u);
}

TEST_F(AdsTest, AnswersForSkippedAndUnavailableVideos) {
  StartAds();
  std::vector<bool> answers;
  auto record = [&](bool b) { answers.push_back(b); };
  fakes.advertising->outcome = ShowResult::Skipped;
  Ready(true, true);
  AdsManager::ShowVideoAds(VT::Full, record);
  EXPECT_TRUE(answers.empty());  // skipped: no answer

  Ready(false, false);
  // Zero is a value the redraw cannot give, so the 3 or 4 found below proves that the unavailable
  // full video reset the build countdown.
  AdsManager::SetBuildDoneLeftToShowAds(0);
  AdsManager::ShowVideoAds(VT::Full, record);
  EXPECT_TRUE(answers.empty());  // not ready: kept, never answered
  int reset = Stored("BuildDoneLeftToShowAds");
  EXPECT_TRUE(reset == 3 || reset == 4) << reset;

  // Unlike the full type, the skippable one answers false at once when no video is ready.
  AdsManager::ShowVideoAds(VT::Skip, record);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(AdsManager::IsVideoAvaliable(VT::Full));
  // The full type depends on the rewarded zone alone; the skippable zone is not ready here.
  Ready(false, true);
  EXPECT_TRUE(AdsManager::IsVideoAvaliable(VT::Full));
}

TEST_F(AdsTest, HeldVideoCountsOnlyWhenItEnds) {
  StartAds();
  Ready(true, true);
  // Without a preset outcome the fake keeps the video open until Complete is called. The optional
  // answer tells "not yet answered" from an answer of false.
  fakes.advertising->outcome.reset();
  std::optional<bool> answer;
  AdsManager::ShowVideoAds(VT::Skip, [&](bool b) { answer = b; });
  EXPECT_FALSE(answer);
  EXPECT_TRUE(fakes.advertising->Complete(ShowResult::Finished));
  EXPECT_EQ(answer, true);
  EXPECT_EQ(AdsManager::GetShowVideoAdsCount(VT::Skip), 1);
}

TEST_F(AdsTest, AnalyticsForwardingAndFirstInteraction) {
  StartManager();
  EXPECT_EQ(fakes.analytics->firstInteractions, 1);
  AnalyticManager::CustomEvent("UserSelectGun", {{"gun", "2"}, {"count", 3}});
  ASSERT_EQ(fakes.analytics->events.size(), 1u);
  EXPECT_EQ(fakes.analytics->events[0].name, "UserSelectGun");
  // The number arrives as a number and is not turned into text on the way.
  EXPECT_EQ(fakes.analytics->events[0].data.at("count"), AnalyticsValue(3));
}

class RewardUiTest : public WorldTest {};

TEST_F(RewardUiTest, TileShowsProgressPriceAndTakesClicksWhenActive) {
  auto& o = SceneObject::Create("Tile");
  // The tile stays inactive until its button, labels and slider are assigned, so it goes live
  // fully wired.
  o.SetActive(false);
  auto& tile = o.AddComponent<RewardTileUI>();
  auto& btn = SceneObject::Create("Get", &o.transform()).AddComponent<Button>();
  auto& progress = SceneObject::Create("Progress", &o.transform());
  auto& slider = progress.AddComponent<Slider>();
  tile._getBtn = &btn;
  tile._titleTxt = &SceneObject::Create("Title", &o.transform()).AddComponent<Label>();
  tile._priceTxt = &SceneObject::Create("Price", &o.transform()).AddComponent<Label>();
  tile._sliderTxt = &progress.AddComponent<Label>();
  tile._progressGroup = &progress;
  tile._progressSlider = &slider;
  o.SetActive(true);
  int clicks = 0;
  // A click from the right tile adds 1 and one from any other adds 100, so a total of 1 proves
  // both the sender and a single call.
  tile.Clicked.Add([&](RewardTileUI& t) { clicks += &t == &tile ? 1 : 100; });

  // The price gets a thousands separator, and the progress text drops the fraction, 2.7 of 5
  // becoming "2/5", while the slider keeps the exact share, 2.7 / 5 = 0.54.
  tile.SetMViewModel({"Fire rate", 1500, true, 2.7f, 5.0f, {}, true});
  EXPECT_EQ(tile._titleTxt->text, "Fire rate");
  EXPECT_EQ(tile._priceTxt->text, "1,500");
  EXPECT_EQ(tile._sliderTxt->text, "2/5");
  EXPECT_NEAR(slider.value(), 0.54f, 1e-5);
  EXPECT_TRUE(progress.activeSelf());
  btn.Press();
  EXPECT_EQ(clicks, 1);

  // An inactive tile ignores the press, so clicks stays at 1, yet it still takes over the new
  // model.
  tile.SetMViewModel({"Damage", 10, false, 0, 0, {}, false});
  EXPECT_FALSE(progress.activeSelf());
  EXPECT_FALSE(tile.Active());
  btn.Press();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(tile.MViewModel().Title, "Damage");
}

TEST_F(RewardUiTest, RewardPanelShowsTheTileAndCallsBackOnOk) {
  auto& o = SceneObject::Create("Reward");
  auto& panel = o.AddComponent<RewardPannelScript>();
  panel.titleTxt = &SceneObject::Create("T", &o.transform()).AddComponent<Label>();
  panel.messageTxt = &SceneObject::Create("M", &o.transform()).AddComponent<Label>();
  // Hidden first, so that the check after InitUI shows that the call itself opens the panel.
  o.SetActive(false);
  int called = 0;
  panel.InitUI({"Level up", "You earned 250 coins", 250}, [&] { ++called; });
  EXPECT_TRUE(o.activeSelf());
  EXPECT_EQ(panel.titleTxt->text, "Level up");
  EXPECT_EQ(panel.messageTxt->text, "You earned 250 coins");
  panel.OkButton();
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(o.activeSelf());
}

TEST_F(RewardUiTest, DailyRewardWritesItsAmountIntoTheLabel) {
  auto& o = SceneObject::Create("Daily");
  auto& daily = o.AddComponent<DaillyReward>();
  daily._coinsTxt = &o.AddComponent<Label>();
  daily.SetCoins(2500);
  EXPECT_EQ(daily.Coins(), 2500);
  // Plain digits here, without the separator that the tile puts into its price.
  EXPECT_EQ(daily._coinsTxt->text, "2500");
}

}  // namespace
}  // namespace fs::testing

#include "core/GameManager.h"
#include "economy/EconomyTest.h"

namespace fs::testing {
namespace {

// Puts back the coin payout and the clock that a test replaces. Both hold lambdas that refer to
// locals of the test body, so they are cleared before the base class tears down.
class DailyRewardPanelTest : public EconomyTest {
 protected:
  void TearDown() override {
    GameManager::SetCoinPayout({});
    DateTime::SetNowProvider({});
    EconomyTest::TearDown();
  }
};

TEST_F(DailyRewardPanelTest, ShowsThePendingAmountCollectsItOnceAndRefusesWhenNothingIsPending) {
  DateTime now = DateTime::FromCivil(2026, 3, 1, 9, 0);
  // The lambda reads now by reference, so assigning to now later moves the clock for the panel
  // too.
  DateTime::SetNowProvider([&] { return now; });
  int paid = 0;
  // Payouts are added up, so a second payment for one collection would show in the total.
  GameManager::SetCoinPayout([&](int coins) { paid += coins; });

  auto& o = SceneObject::Create("DailyRewardPanel");
  o.SetActive(false);
  auto& daily = o.AddComponent<DaillyReward>();
  daily._coinsTxt = &SceneObject::Create("Coins", &o.transform()).AddComponent<Label>();

  daily.Show();  // a new player has one waiting
  EXPECT_TRUE(o.activeSelf());
  int amount = daily.Coins();
  EXPECT_TRUE(amount == 500 || amount == 750 || amount == 1000) << amount;
  EXPECT_EQ(daily._coinsTxt->text, std::to_string(amount));

  daily.OnClickCollect();
  EXPECT_EQ(paid, amount);  // not doubled
  EXPECT_FALSE(o.activeSelf());
  // Collecting used up the pending reward, and the clock has not moved since, so Show refuses. A
  // full 24 hours later, at 9:00 on the next day, it opens again.
  EXPECT_THROW(daily.Show(), InvalidOperationException);
  now = now.AddSeconds(24 * 3600);
  EXPECT_NO_THROW(daily.Show());
}

}  // namespace
}  // namespace fs::testing
