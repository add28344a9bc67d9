// The scene flow: the paced loading routine behind the loading panel, the daily reward's
// bookkeeping, the load-details records, and the music manager's switch and fades.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/GameManager.h"
#include "core/LoadingPannel.h"
#include "core/MusicManager.h"
#include "core/PermissionManager.h"
#include "core/SceneLoader.h"
#include "persistence/DataManager.h"
#include "persistence/PrefManagerSim.h"
#include "platform/core/Random.h"
#include "platform/core/TestWorld.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/services/Fakes.h"
#include "platform/services/Services.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/PreferenceStore.h"

namespace fs::testing {
namespace {

namespace stdfs = std::filesystem;

// A temporary profile and assets folder: two empty scenes plus the game's own loading template.
class FlowTest : public WorldTest {
 protected:
  FlowTest() {
    // The counter separates the tests of one process and the process id separates test runs going
    // on side by side, so no two of them share a folder.
    static int n = 0;
    dir = stdfs::temp_directory_path() / ("fs_flow_test_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    stdfs::create_directories(dir / "assets/scenes");
    stdfs::create_directories(dir / "assets/templates");
    stdfs::copy_file(stdfs::path(FIELDSTRIP_SOURCE_ASSETS) / "templates/LoadingCanvas.json", dir / "assets/templates/LoadingCanvas.json");
    std::string list = R"({"scenes": [)";
    // The position in this list is the scene's build index: LoadScene(1) means "Next" and
    // LoadScene(2) means "Gun Activity".
    const char* names[] = {"Start", "Next", "Gun Activity", "ShootingRange"};
    for (int i = 0; i < 4; ++i) {
      std::string file = "s" + std::to_string(i) + ".json";
      std::ofstream(dir / "assets/scenes" / file) << R"({"scene": ")" << names[i] << R"(", "objects": []})";
      // A comma goes in front of each entry but the first, and the closing brackets are added when
      // the list is written out.
      list += std::string(i ? "," : "") + R"({"name": ")" + names[i] + R"(", "file": "scenes/)" + file + "\"}";
    }
    std::ofstream(dir / "assets/scenes/build.json") << list << "]}";
    AppFolders::UseProfile((dir / "profile").string());
    // The files have to be on disk before this point, because the scene manager is built on these
    // resources and loads the first scene right away.
    resources = std::make_unique<Resources>(dir / "assets");
    scenes = std::make_unique<SceneManager>(world, *resources);
    scenes->LoadScene(0);
  }
  ~FlowTest() override {
    // The provider set by DailyRewardTest captures the fixture, so it must not stay installed once
    // the fixture is gone.
    DateTime::SetNowProvider({});
    Preferences::Close();
    // The overload with an error code does not throw, which matters in a destructor; a folder that
    // cannot be removed is left behind.
    std::error_code ec;
    stdfs::remove_all(dir, ec);
  }
  void TearDown() override {
    // The world goes down first, while its scenes and resources still exist. Then the manager goes
    // before the resources it refers to.
    WorldTest::TearDown();
    scenes.reset();
    resources.reset();
  }
  SceneObject& Panel() {
    Transform* t = SceneLoader::instance()->transform().Find("Panel");
    EXPECT_TRUE(t);
    return t->sceneObject();
  }
  float Bar() { return Panel().GetComponent<LoadingPannelScriptSim>()->slider->value(); }

  stdfs::path dir;
  std::unique_ptr<Resources> resources;
  std::unique_ptr<SceneManager> scenes;
};

// The seed fixes the random part of the pacing so that a failure can be repeated, and frame is the
// length of one frame in seconds.
struct Pacing {
  uint32_t seed;
  float frame;
};

class LoadingRoutineTest : public FlowTest, public ::testing::WithParamInterface<Pacing> {};

// Watched at the end of every frame: the bar never goes back, the switch is allowed once and only
// then happens, the bar is full before the panel hides, and it hides 0.5 s after the load finished.
TEST_P(LoadingRoutineTest, PacesTheBarAndHidesHalfASecondAfterTheSwitch) {
  Random::InitState(GetParam().seed);
  float dt = GetParam().frame;
  // A slowed game is the hard case: the load has to set the scale back to 1, or the waits in game
  // time would last four times as long.
  Time::SetTimeScale(0.25f);
  SceneLoader::LoadScene("Next", "Loading");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  ASSERT_TRUE(Panel().activeSelf());
  EXPECT_EQ(Panel().GetComponent<LoadingPannelScriptSim>()->loadingStr, "Loading");
  auto op = SceneLoader::instance()->operation();
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->allowSceneActivation);

  float last = Bar(), fullBeforeHide = -1;
  int allowedFlips = 0, switchedFrame = -1, hiddenFrame = -1;
  bool allowed = false;
  // The limit of 400 frames turns a panel that never hides into a failed check instead of an
  // endless loop. At 144 frames a second it still allows about 2.8 s.
  for (int f = 0; f < 400 && hiddenFrame < 0; ++f) {
    Step(1, dt);
    // Counts each change of the flag, so a total of one means it was switched on and never taken
    // back.
    if (op->allowSceneActivation != allowed) ++allowedFlips, allowed = op->allowSceneActivation;
    if (switchedFrame < 0 && world.activeScene().name() == "Next") {
      switchedFrame = f;
      EXPECT_TRUE(allowed) << "switched before it was allowed";
    }
    // Checked before the bar is read, so fullBeforeHide keeps the value of the last frame in which
    // the panel was visible.
    if (!Panel().activeSelf()) {
      hiddenFrame = f;
      break;
    }
    EXPECT_GE(Bar(), last) << "frame " << f;
    last = fullBeforeHide = Bar();
  }
  ASSERT_GE(switchedFrame, 0);
  ASSERT_GE(hiddenFrame, 0);
  EXPECT_EQ(allowedFlips, 1);
  EXPECT_FLOAT_EQ(fullBeforeHide, 1.0f);
  // OnFinished runs in the frame after the switch; the hide waits 0.5 s of game time from there.
  float shown = (hiddenFrame - switchedFrame) * dt;
  EXPECT_GE(shown, 0.5f);
  // Two extra frames are allowed, one for OnFinished coming after the switch and one for rounding
  // up to a whole frame. At 1/60 s the range is 0.5 to about 0.533 s.
  EXPECT_LE(shown, 0.5f + 2 * dt + 1e-4f);
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

// The frame lengths run from 10 to 144 frames a second, because waits counted in frames instead of
// seconds would pass at one rate and fail at another.
INSTANTIATE_TEST_SUITE_P(Seeds, LoadingRoutineTest,
                         ::testing::Values(Pacing{1, 1 / 60.0f}, Pacing{7, 1 / 60.0f}, Pacing{42, 1 / 30.0f}, Pacing{9, 0.1f},
                                           Pacing{1234, 1 / 144.0f}));

// The listener sees Init, then progress, then exactly one OnFinished after a full bar; the loader
// survives the switch, and a second request during a load is refused instead of stranding the first.
class Recorder : public Component, public SceneLoader::ISceneLoaderListner {
  FS_COMPONENT(Recorder)
 public:
  std::vector<std::string> calls;
  std::vector<float> progress;
  void Init(const std::string& t) override { calls.push_back("Init:" + t); }
  void UpdateProgress(float p) override { progress.push_back(p), calls.push_back("Update"); }
  void OnFinished() override { calls.push_back("Finished"); }
};

TEST_F(FlowTest, ListenerCallsInOrderAndASecondRequestIsRefused) {
  SceneObject& holder = SceneObject::Create("Loader");
  auto& rec = holder.AddComponent<Recorder>();
  auto& loader = holder.AddComponent<SceneLoader>();
  // The recorder takes the place of the loading panel, so the test sees the calls themselves.
  loader.loadingPannelScript = &rec;
  SceneLoader::LoadScene(1, "Loading");
  SceneLoader::LoadScene(2, "Loading");  // while the first runs
  Step(120);
  EXPECT_EQ(world.activeScene().name(), "Next");
  // An assertion that stops the test, since the checks below read the first and last entries and
  // need a finished load.
  ASSERT_THAT(rec.calls, ::testing::Contains("Finished"));
  EXPECT_EQ(rec.calls.front(), "Init:Loading");
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "Init:Loading"), 1);
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "Finished"), 1);
  EXPECT_EQ(rec.calls.back(), "Finished");
  EXPECT_EQ(rec.progress.back(), 99.0f);  // a full bar just before the end
  // The closing 99 is left out of the comparison; the values before it must not fall.
  float shown = 0;
  for (float p : rec.progress)
    if (p != 99.0f) {
      EXPECT_GE(p, shown);
      shown = p;
    }
  EXPECT_TRUE(SceneLoader::HasInstance());
}

// The plain panel hides after 0.4 s of game time; a new Init while it waits keeps it up.
TEST_F(FlowTest, PlainPanelHidesAfterItsOwnDelayUnlessANewLoadBegins) {
  SceneObject& o = SceneObject::Create("Panel");
  auto& panel = o.AddComponent<LoadingPannelScript>();
  panel.Init("Loading");
  panel.OnFinished();
  Step(23);  // 0.383 s
  EXPECT_TRUE(o.activeSelf());
  // Two more frames make 25, or 0.417 s, which is just past the delay.
  Step(2);
  EXPECT_FALSE(o.activeSelf());
  panel.Init("Loading");
  panel.OnFinished();
  Step(12);
  // Only 0.2 s of the wait have gone by. If the pending hide were not dropped, it would fire
  // during the second that follows and close the panel of the new load.
  panel.Init("Loading");  // the next load starts before the hide
  Step(60);
  EXPECT_TRUE(o.activeSelf());
}

// ---- daily reward ----

class DailyRewardTest : public FlowTest {
 protected:
  void At(DateTime t) {
    now = t;
    // The provider reads the member through this, so the clock stands still at the given time
    // until the next call of At.
    DateTime::SetNowProvider([this] { return now; });
  }
  DateTime now{};
};

TEST_F(DailyRewardTest, NewPlayerHasARewardThatStaysTheSameUntilCollected) {
  At(DateTime::FromCivil(2026, 3, 1, 9, 30));
  // A tick count of 0 stands for "never collected", which makes a reward due at once.
  EXPECT_EQ(GameManager::LastRewardTime().ticks, 0);
  ASSERT_TRUE(GameManager::HasPendingDailyReward());
  int amount = GameManager::PendingRewardValue();
  EXPECT_THAT(amount, ::testing::AnyOf(500, 750, 1000));
  Preferences::Close();  // a restart reads the stored draw
  // The amount is drawn once and stored. Drawing again on each call would hardly give the same one
  // of three amounts twenty times.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(GameManager::PendingRewardValue(), amount);
}

TEST_F(DailyRewardTest, CollectingPaysTheAmountOnceAndTheNextComesADayLater) {
  At(DateTime::FromCivil(2026, 3, 1, 9, 30));
  int coins = 0;
  EXPECT_FALSE(GameManager::GetReward(false)) << "no payout installed: nothing may be collected";
  EXPECT_TRUE(GameManager::HasPendingDailyReward());
  // The payout captures a local variable by reference and is kept outside the test, so it has to
  // be removed again before the test ends.
  GameManager::SetCoinPayout([&](int c) { coins += c; });
  int amount = GameManager::PendingRewardValue();
  ASSERT_TRUE(GameManager::GetReward(false));
  EXPECT_EQ(coins, amount);
  EXPECT_EQ(GameManager::LastRewardTime().ticks, now.ticks);
  EXPECT_EQ(Preferences::GetString("LastRewardTime"), std::to_string(now.ticks));
  // -1 marks that no amount is drawn, so the next reward gets a new draw instead of this one
  // again.
  EXPECT_EQ(Preferences::GetInt("PendingRewardValue"), -1);
  EXPECT_FALSE(GameManager::GetReward(false));
  EXPECT_EQ(coins, amount);
  EXPECT_DOUBLE_EQ(GameManager::ReminderDelaySeconds(), 86400.0);

  DateTime collected = now;
  At(collected.AddSeconds(23 * 3600 + 59 * 60));
  EXPECT_FALSE(GameManager::HasPendingDailyReward());
  EXPECT_EQ(GameManager::PendingRewardValue(), -1);
  // 23 hours and 59 minutes have passed since the collection, which leaves 60 seconds of the day.
  EXPECT_DOUBLE_EQ(GameManager::ReminderDelaySeconds(), 60.0);
  // Exactly 24 hours is already enough; the limit itself counts as due.
  At(collected.AddSeconds(24 * 3600));
  ASSERT_TRUE(GameManager::HasPendingDailyReward());
  int next = GameManager::PendingRewardValue();
  EXPECT_THAT(next, ::testing::AnyOf(500, 750, 1000));
  ASSERT_TRUE(GameManager::GetReward(true));
  // Passing true pays the amount twice, so the total is the first reward plus two times the
  // second.
  EXPECT_EQ(coins, amount + 2 * next);
  At(now.AddSeconds(3 * 86400));
  // Three days have passed since the second collection: one day minus three gives minus two days.
  EXPECT_DOUBLE_EQ(GameManager::ReminderDelaySeconds(), -2 * 86400.0);  // not clamped
  GameManager::SetCoinPayout({});
}

TEST_F(DailyRewardTest, AnUnreadableLastTimeCountsAsNeverCollected) {
  At(DateTime::FromCivil(2026, 3, 1));
  // "12x" must not be read as 12, and a negative number is no valid time either. All four texts
  // fall back to 0, so a damaged entry cannot lock the player out of the reward.
  for (const char* text : {"", "abc", "12x", "-5"}) {
    Preferences::SetString("LastRewardTime", text);
    EXPECT_EQ(GameManager::LastRewardTime().ticks, 0) << text;
    EXPECT_TRUE(GameManager::HasPendingDailyReward()) << text;
  }
}

// ---- load records ----

TEST_F(FlowTest, LoadOperationsStoreTheirRecordsAndResetTheTimeScale) {
  StateSaves saves{};
  GameManager::LoadTheBuild("ak", 2, &saves);
  EXPECT_EQ(GameManager::loadedGunDetails.GunName(), "Gun_ak_2");
  EXPECT_TRUE(GameManager::loadedGunDetails.preStateSaves.has_value());
  EXPECT_EQ(PrefManagerSim::GetLoadedGunIndex("ak"), 2);
  // Lets the first load run to its end, so that the range load below starts from a finished
  // switch.
  Step(120);
  EXPECT_EQ(world.activeScene().name(), "Gun Activity");

  // The record carries the stage the level source picks, not the stored count of stages completed.
  GameManager::LoadTheShootingRange("m4", 1);
  EXPECT_EQ(GameManager::MShootingRangeLoadDetails().level, std::nullopt) << "no source: no stage";
  Preferences::SetInt("Lvl_m4", 3);
  GameManager::SetRangeLevelSource([](const std::string& gunId) -> std::optional<int> {
    // The store holds the number of completed stages, so 3 completed means that stage 4 is next.
    return Preferences::GetInt("Lvl_" + gunId, 0) + 1;
  });
  Time::SetTimeScale(0.1f);
  // No frame has run since the range load above. The record and the time scale are still updated,
  // because both are written by the call itself.
  GameManager::LoadTheShootingRange("m4", 1);
  // The source is shared by the whole program and has to be removed. The record keeps its level,
  // since it was looked up when the load was requested.
  GameManager::SetRangeLevelSource(nullptr);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(GameManager::MShootingRangeLoadDetails().level, 4);
  GameManager::LoadTheShootingRange("m4", 1, 2);
  EXPECT_EQ(GameManager::MShootingRangeLoadDetails().level, 2) << "a chosen stage wins over the source";
  EXPECT_EQ(GameManager::MShootingRangeLoadDetails().GunName(), "Gun_m4_1");
  Step(120);
  EXPECT_EQ(world.activeScene().name(), "ShootingRange");

  GameManager::LoadTheBuild("ak", 0);
  // A load without saves has to clear those of an earlier load, or the new build would start from
  // the state of another one.
  EXPECT_FALSE(GameManager::loadedGunDetails.preStateSaves.has_value());
}

// ---- music ----

TEST_F(FlowTest, MusicFollowsTheSettingAndFades) {
  auto& music = SceneObject::Create("Music").AddComponent<MusicManager>();
  Step();
  AudioSource& src = *music.backgroundMusic;
  EXPECT_TRUE(src.isPlaying()) << "music defaults to on";
  EXPECT_TRUE(src.clip);
  DataManager::SetInt("music", 0);
  // Changing the setting does nothing by itself; PlayMusic reads it again and starts or stops the
  // source.
  music.PlayMusic();
  EXPECT_FALSE(src.isPlaying()) << "switching off stops at once";
  DataManager::SetInt("music", 1);
  music.PlayMusic();
  EXPECT_TRUE(src.isPlaying());

  music.ResumeMusic();  // the volume is above 0: nothing to resume
  EXPECT_EQ(music.volume(), 1.0f);
  music.PauseMusic();
  // 600 frames are 10 s, enough for the fade to end. The source stops once the volume has reached
  // 0.
  Step(600);
  EXPECT_EQ(music.volume(), 0.0f);
  EXPECT_FALSE(src.isPlaying());
  music.ResumeMusic();
  // Playback starts again at once, while the volume still has to climb from 0.
  EXPECT_TRUE(src.isPlaying());
  Step(1200);
  EXPECT_EQ(music.volume(), 1.0f);
}

// ---- device services ----

TEST_F(DailyRewardTest, PauseSchedulesTheReminderForADayAfterTheLastCollectionAndResumeCancelsIt) {
  FakeServices fakes = InstallFakeServices();
  At(DateTime::FromCivil(2026, 3, 1, 12));
  GameManager::SetLastRewardTime(DateTime::FromCivil(2026, 3, 1, 9));
  SceneObject::Create("GM").AddComponent<GameManager>();
  Step();
  world.SendApplicationPause(true);
  ASSERT_EQ(fakes.notifications->scheduled.size(), 1u);
  // Refers to an entry of the fake's own list, which the resume below empties, so it must not be
  // read after that.
  const auto& s = fakes.notifications->scheduled[0];
  // Three of the 24 hours since the collection at 9 have passed at noon, so 21 are left.
  EXPECT_DOUBLE_EQ(s.delaySeconds, 21 * 3600.0);
  EXPECT_EQ(s.notification.text, "Daily reward awaits you!");
  EXPECT_EQ(s.notification.smallIcon, "bell");
  EXPECT_EQ(s.notification.smallIconColor, Color::white());
  world.SendApplicationPause(false);
  EXPECT_TRUE(fakes.notifications->scheduled.empty());
  EXPECT_EQ(fakes.notifications->cancelAllCount, 1);
  // Long after the last collection the delay is negative and handed over unchanged.
  At(DateTime::FromCivil(2026, 3, 5, 9));
  world.SendApplicationPause(true);
  // Four days after the collection, one day minus four gives minus three days.
  EXPECT_DOUBLE_EQ(fakes.notifications->scheduled.at(0).delaySeconds, -3 * 86400.0);
  // Takes the fakes out again, so that later tests do not run against them.
  Services::Reset();
}

TEST_F(FlowTest, PermissionsFollowTheDeviceAndRememberAnswers) {
  FakeServices fakes = InstallFakeServices();
  const std::string storage = "android.permission.WRITE_EXTERNAL_STORAGE", camera = "android.permission.CAMERA";
  // The key keeps only the part of the permission's name after its last dot.
  EXPECT_EQ(PermissionManager::Key(storage), "PERMISSION-WRITE_EXTERNAL_STORAGE");
  EXPECT_EQ(PermissionManager::GetPermissionStatus(storage), PermissionStatus::UnSpecify);
  PermissionManager::SetPermissionStatus(storage, PermissionStatus::Allowed);
  // The device has the last word: a stored "allowed" does not count while the device says the
  // permission is not granted.
  EXPECT_EQ(PermissionManager::GetPermissionStatus(storage), PermissionStatus::Denied) << "granted once, revoked since";
  fakes.permissions->granted[storage] = true;
  EXPECT_EQ(PermissionManager::GetPermissionStatus(storage), PermissionStatus::Allowed);

  auto& host = SceneObject::Create("Host").AddComponent<Recorder>();
  int completed = 0;
  host.StartRoutine(PermissionManager::AskPermissions({storage}, [&] { ++completed; }));
  EXPECT_EQ(completed, 1) << "only granted permissions: done in the same frame";
  EXPECT_TRUE(fakes.permissions->requested.empty());

  // Keeps each request open until Answer is called, which makes it visible that the second one
  // waits for the first.
  fakes.permissions->holdRequests = true;
  host.StartRoutine(PermissionManager::AskPermissions({camera, storage, "android.permission.RECORD_AUDIO"}, [&] { ++completed; }));
  Step(3);
  EXPECT_EQ(fakes.permissions->requested, (std::vector<std::string>{camera})) << "one at a time, granted ones skipped";
  ASSERT_TRUE(fakes.permissions->Answer(PermissionAnswer::DeniedAndNeverAsk));
  // The routine needs frames to notice the answer. It then skips the storage permission and asks
  // for the microphone, which is what the next answer goes to.
  Step(2);
  ASSERT_TRUE(fakes.permissions->Answer(PermissionAnswer::Allowed));
  // The answer has arrived, but the routine has not run since, so the completion call is still to
  // come.
  EXPECT_EQ(completed, 1);
  Step(2);
  // Completion is reported although the camera was refused; it means that all questions were
  // answered, not that all were granted.
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(PermissionManager::GetPermissionStatus(camera), PermissionStatus::DeniedAndNeverAsk);
  EXPECT_EQ(Preferences::GetInt("PERMISSION-RECORD_AUDIO"), 1);

  VibrationManager::Vibrate(120);
  VibrationManager::Vibrate({0, 50, 100}, -1);
  VibrationManager::Cancel();
  // A single duration and a pattern go to the device through separate calls, so the pattern must
  // not turn up in this list.
  EXPECT_EQ(fakes.vibrator->durations, (std::vector<int64_t>{120}));
  EXPECT_EQ(fakes.vibrator->patterns.size(), 1u);
  EXPECT_EQ(fakes.vibrator->cancels, 1);
  Services::Reset();
}

}  // namespace
}  // namespace fs::testing
