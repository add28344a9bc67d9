#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "activity/CameraController.h"
#include "activity/LevelManager.h"
#include "activity/MyCamera.h"
#include "activity/UIManager.h"
#include "activity/gun/LevelManagerSim.h"
#include "persistence/StoreTest.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace fs::testing {
namespace {

// The smallest scene conductor: it starts initialised and records its mode changes.
class PlainLevelManager : public Build::LevelManager {
  FS_COMPONENT(PlainLevelManager)

 public:
  AutoInspectPoints* GetAutoInspectPoints() const override { return nullptr; }
  std::vector<std::string> changes;

 protected:
  // Reporting completion at once means that the single Step in SetUp is enough to have the manager
  // initialised.
  Routine InitCor(std::function<void()> onFinished) override {
    onFinished();
    co_return;
  }
  void SetupAndCamera() override {}
  void OnModeChangedLoc(Mode last, Mode now) override { changes.push_back(std::string(ModeName(last)) + ">" + ModeName(now)); }
};

class PlainUIManager : public Build::UIManager {
  FS_COMPONENT(PlainUIManager)

 public:
  void SetModeButtonInteraction(bool) override {}
  void HideMainAndShowTempInteractionPanel(Condition, std::function<void()>, std::function<void()>) override {}
};

// A resolver that settles only when told to.
struct HeldResolver : IResolve {
  std::string name;
  std::vector<std::string>* log;
  std::function<void()> settle;
  HeldResolver(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  void Resolve(std::function<void()> onComplete) override {
    log->push_back("resolve " + name);
    settle = std::move(onComplete);
  }
};

// Execute raises OnFinished before it returns, so the effects of Back can be checked straight
// after the call.
struct RecordedUndo : UndoCommand {
  int executed = 0;
  void Execute() override {
    ++executed;
    OnFinished.Invoke();
  }
};

class LevelManagerTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    manager = &SceneObject::Create("LevelManager").AddComponent<PlainLevelManager>();
    Step();
  }
  PlainLevelManager* manager = nullptr;
};

TEST_F(LevelManagerTest, ModeChangesRunTheSceneStepThenTheEventAndEqualValuesNothing) {
  std::vector<Mode> raised;
  EventToken token = Build::LevelManager::OnModeChanged.Add([&](Mode m) {
    raised.push_back(m);
    // Equal sizes inside the handler prove the order: were the event raised first, changes would
    // still be one entry short.
    EXPECT_EQ(manager->changes.size(), raised.size());  // the scene's own step ran first
  });
  manager->SetCurrentMode(Mode::BuildMode);
  // Setting the same mode again must add nothing to either list.
  manager->SetCurrentMode(Mode::BuildMode);
  manager->SetCurrentMode(Mode::SimulationMode);
  Build::LevelManager::OnModeChanged.Remove(token);
  EXPECT_EQ(manager->changes, (std::vector<std::string>{"None>BuildMode", "BuildMode>SimulationMode"}));
  EXPECT_EQ(raised, (std::vector<Mode>{Mode::BuildMode, Mode::SimulationMode}));
  EXPECT_TRUE(manager->Initialized());
  EXPECT_EQ(Build::LevelManager::Instance(), manager);
}

TEST_F(LevelManagerTest, ExitSettlesResolversNewestFirstThenLeavesOnce) {
  std::vector<std::string> log;
  HeldResolver older("older", &log), newer("newer", &log);
  manager->AddToResolveBeforeExit(&older);
  manager->AddToResolveBeforeExit(&newer);
  EventToken token = Build::LevelManager::OnExit.Add([&] { log.push_back("exit"); });
  // A slowed time scale gives the check for 1 after the exit something to prove.
  Time::SetTimeScale(0.2f);
  manager->Exit([&] { log.push_back("load"); });
  // Only the newest resolver has been asked. The older one must wait until this one settles, so
  // their work never overlaps.
  EXPECT_EQ(log, (std::vector<std::string>{"resolve newer"}));
  newer.settle();
  EXPECT_EQ(log, (std::vector<std::string>{"resolve newer", "resolve older"}));
  older.settle();
  Build::LevelManager::OnExit.Remove(token);
  // The static event comes before the caller's callback, and both wait for the last resolver.
  EXPECT_EQ(log, (std::vector<std::string>{"resolve newer", "resolve older", "exit", "load"}));
  EXPECT_EQ(Time::timeScale(), 1);  // the next scene starts at full speed
  EXPECT_THROW(manager->Exit({}), ArgumentException);
}

TEST_F(LevelManagerTest, RemovedResolverIsNotAsked) {
  std::vector<std::string> log;
  HeldResolver gone("gone", &log);
  manager->AddToResolveBeforeExit(&gone);
  manager->RemoveFromResolveBeforeExit(&gone);
  manager->Exit([&] { log.push_back("load"); });
  // With no resolver left to wait for, Exit runs the callback before it returns.
  EXPECT_EQ(log, (std::vector<std::string>{"load"}));
}

TEST_F(LevelManagerTest, StateSaveCarriesTheModeOnlyToItsOwnRecordType) {
  manager->SetCurrentMode(Mode::InspectMode);
  auto save = manager->GetCurrentStateSave();
  EXPECT_EQ(save->objectId(), 0);
  // The mode is changed between saving and restoring; otherwise the check below would pass even if
  // nothing were restored.
  manager->SetCurrentMode(Mode::BuildMode);
  manager->SetCurrentStateSave(*save);
  EXPECT_EQ(manager->CurrentMode(), Mode::InspectMode);
  // This record has the same objectId of 0 as the real one, so it is the type and not the id that
  // gets it refused.
  struct Foreign : IStateSave {
    int objectId() const override { return 0; }
  };
  EXPECT_THROW(manager->SetCurrentStateSave(Foreign{}), InvalidCastException);
}

TEST_F(LevelManagerTest, BackUndoesNewestFirstAndReportsWhenNothingIsLeft) {
  auto& ui = SceneObject::Create("UI").AddComponent<PlainUIManager>();
  EXPECT_EQ(Build::UIManager::Instance(), &ui);
  EXPECT_FALSE(ui.Back());
  auto first = std::make_shared<RecordedUndo>(), second = std::make_shared<RecordedUndo>();
  ui.AddToBackStack(first);
  ui.AddToBackStack(nullptr);  // an empty step is only taken off
  ui.AddToBackStack(second);
  int finished = 0;
  EXPECT_TRUE(ui.Back([&] { ++finished; }));
  EXPECT_EQ(second->executed, 1);
  EXPECT_EQ(finished, 1);
  // Raising the event by hand shows that Back removed its handler after the first call; a handler
  // left behind would count a second finish.
  second->OnFinished.Invoke();  // the one-shot handler is gone
  EXPECT_EQ(finished, 1);
  // This call takes off the empty step: it returns true because the stack was not empty, but the
  // callback does not run and the step below is not touched.
  EXPECT_TRUE(ui.Back([&] { ++finished; }));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(first->executed, 0);
  // Clearing drops the remaining command without executing it.
  ui.ClearUndo();
  EXPECT_FALSE(ui.Back());
  EXPECT_EQ(first->executed, 0);
}

// After the idle time without a touch the camera glides back to its base, and not before.
TEST_F(LevelManagerTest, IdleCameraReturnsToItsBase) {
  // The fixed step matches the 0.04 second frames used below. It is a static setting, so the test
  // puts 0.02 back at its end.
  Time::SetFixedDeltaTime(0.04f);
  auto& cam = SceneObject::Create("Main Camera");
  cam.SetTag(Camera::MAIN_CAMERA_TAG);
  cam.AddComponent<Camera>();
  auto& controller = cam.AddComponent<CameraController>();
  controller.SetRadius(5);
  manager->_mCamera = &cam.AddComponent<MyCamera>();
  Step();
  // The orbit moves the camera off its base; without it there would be no return to observe.
  controller.MoveCameraDelta(60, 20);  // orbited away by hand
  // Any difference from this position marks the start of the return, so the loop below measures
  // the idle time. Its limit of 30 seconds keeps a camera that never moves from hanging the test.
  const Vector3 away = cam.transform().position();
  const double left = Time::time();
  while (cam.transform().position() == away && Time::time() - left < 30) Step(1, 0.04f);
  const double idle = Time::time() - left;
  EXPECT_GT(idle, manager->_autoResetTime);
  EXPECT_LT(idle, manager->_autoResetTime + 1);
  // 30 * 25 frames of 0.04 seconds allow 30 seconds for the glide. The comparison is exact, so the
  // camera has to land on its base and not merely come close.
  for (int i = 0; i < 30 * 25 && !(cam.transform().position() == controller.BasePosition()); ++i) Step(1, 0.04f);
  EXPECT_TRUE(cam.transform().position() == controller.BasePosition());
  Time::SetFixedDeltaTime(0.02f);
}

TEST_F(LevelManagerTest, StoredTimeScaleAcceptsFinitePositiveValuesOnly) {
  EXPECT_EQ(LevelManagerSim::StoredTimeScale(), 1);  // absent
  const float inf = std::numeric_limits<float>::infinity();
  // Zero, negative, not-a-number and infinite values all read as 1, the same as an absent entry,
  // so a bad stored value cannot freeze or reverse time.
  const struct {
    float stored, read;
  } cases[] = {{0.2f, 0.2f}, {1, 1}, {0, 1}, {-0.5f, 1}, {std::nanf(""), 1}, {inf, 1}};
  for (const auto& c : cases) {
    DataManager::SetFloat("timescale", c.stored);
    EXPECT_EQ(LevelManagerSim::StoredTimeScale(), c.read) << "stored " << c.stored;
  }
  // A text under the same key also falls back to 1.
  DataManager::SetString("timescale", "slow");
  EXPECT_EQ(LevelManagerSim::StoredTimeScale(), 1);
}

// The limits belong to the slower band: 0.9 already takes 0.02 and 0.5 takes 0.015, while 0.91 and
// 0.51 stay in the band above. From 0.3 downwards the result is empty, so a caller must be ready
// to get no step.
TEST(LevelManagerSimTest, SlowerSpeedsTakeFinerStepsDownToPointThree) {
  const struct {
    float scale;
    std::optional<float> step;
  } cases[] = {{1, 0.04f}, {0.91f, 0.04f}, {0.9f, 0.02f}, {0.51f, 0.02f}, {0.5f, 0.015f},
               {0.31f, 0.015f}, {0.3f, std::nullopt}, {0.1f, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(LevelManagerSim::FixedStepForTimeScale(c.scale), c.step) << "scale " << c.scale;
}

}  // namespace
}  // namespace fs::testing
