// Scene switches: the ordered list, sync and async loads with hold-back, survivors, failed loads.
#include <gmock/gmock.h>

#include "DataFixture.h"
#include "platform/data/SceneManager.h"

namespace fs::testing {
namespace {

using ::testing::HasSubstr;

class SceneManagerTest : public DataTest {
 protected:
  SceneManagerTest() {
    // The list fixes the build indexes the tests use: First 0, Second Scene 1, Broken 2. A scene's
    // name need not match its file, as Second Scene lives in Second.json.
    Write("scenes/build.json", R"({"scenes": [{"name": "First", "file": "scenes/First.json"},
                                               {"name": "Second Scene", "file": "scenes/Second.json"},
                                               {"name": "Broken", "file": "scenes/Broken.json"}]})");
    Write("scenes/First.json", R"({"scene": "First", "objects": [{"name": "Keeper", "components": [{"type": "Probe"}]},
                                                                 {"name": "Local", "components": [{"type": "Probe"}]}]})");
    // Early comes before the object it refers to, so its reference can be set only once both roots
    // exist.
    Write("scenes/Second.json", R"({"scene": "Second Scene", "objects": [
      {"name": "Early", "components": [{"type": "Probe", "fields": {"other": "Second"}}]},
      {"name": "Second", "components": [{"type": "Probe"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]}]})");
    // Fine is valid and stands before the faulty Bad, so a load that ran objects as it built them
    // would leave Fine in the log.
    Write("scenes/Broken.json", R"({"scene": "Broken", "objects": [{"name": "Fine", "components": [{"type": "Probe"}]},
                                                                   {"name": "Bad", "components": [{"type": "Probe", "fields": {"peer": "Nowhere"}}]}]})");
  }
  // A member is initialised before the constructor body runs, so the body has not written
  // build.json yet at this point; the list must be read later, when it is needed.
  SceneManager scenes{world, *resources};
};

TEST_F(SceneManagerTest, SyncLoadSwitchesAndOnlyPersistentObjectsSurvive) {
  EXPECT_EQ(scenes.sceneCountInBuildSettings(), 3);
  EXPECT_EQ(scenes.BuildIndexOf("Second Scene"), 1);
  ASSERT_TRUE(scenes.LoadScene(0));
  EXPECT_EQ(world.activeScene().name(), "First");
  EXPECT_EQ(world.activeScene().buildIndex(), 0);
  Ref<SceneObject> keeper = SceneObject::Find("Keeper");
  Ref<SceneObject> local = SceneObject::Find("Local");
  ASSERT_TRUE(keeper && local);
  DontDestroyOnLoad(*keeper);
  Step();
  // Drops the calls of the first load, so that the log compared below holds the switch alone.
  // Hidden is inactive and must not appear in it.
  Probe::log.clear();
  ASSERT_TRUE(scenes.LoadScene("Second Scene"));
  EXPECT_EQ(world.activeScene().name(), "Second Scene");
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(local);
  // the old scene goes first; references into later roots are set before any creation call runs
  EXPECT_EQ(Probe::log, (std::vector<std::string>{"Local:OnDestroy", "Early:Awake", "Second:Awake"}));
  auto* early = SceneObject::Find("Early")->GetComponent<Probe>();
  EXPECT_TRUE(early->sawOther);
  EXPECT_EQ(world.loadedScenes().size(), 2u);  // persistent + the new one
}

TEST_F(SceneManagerTest, AsyncLoadHoldsBackAtNinetyPercentUntilAllowed) {
  ASSERT_TRUE(scenes.LoadScene("First"));
  Ref<SceneObject> local = SceneObject::Find("Local");
  auto op = scenes.LoadSceneAsync("Second Scene");
  // Set before the first Step, or the load could finish without being held.
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  std::vector<float> seen;
  // The first frame reaches 0.3 and the second 0.9, where the operation stays for the other three
  // while First remains active.
  for (int i = 0; i < 5; ++i) {
    Step();
    seen.push_back(op->progress());
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world.activeScene().name(), "First");
    EXPECT_TRUE(local);
  }
  EXPECT_EQ(seen, (std::vector<float>{0.3f, 0.9f, 0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(SceneObject::Find("Early"), nullptr);  // built, but held back: nothing of it runs or shows
  EXPECT_TRUE(std::none_of(Probe::log.begin(), Probe::log.end(), [](auto& l) { return l == "Early:Awake"; }));
  // The scene is already built, so one more frame is enough to show it.
  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(world.activeScene().name(), "Second Scene");
  EXPECT_FALSE(local);
  EXPECT_NE(SceneObject::Find("Early"), nullptr);
  EXPECT_EQ(SceneObject::Find("Hidden"), nullptr);  // inactive in the file, stays inactive
}

TEST_F(SceneManagerTest, SyncLoadDuringAFrameHappensAtItsEnd) {
  ASSERT_TRUE(scenes.LoadScene(0));
  struct Loader : Component {
    FS_COMPONENT(Loader)
   public:
    // The component belongs to the scene being replaced; switching at once would destroy it inside
    // its own Update.
    void Update() override { SceneManager::Current().LoadScene(1); }
  };
  SceneObject::Find("Local")->AddComponent<Loader>();
  Step();
  EXPECT_EQ(world.activeScene().name(), "Second Scene");
}

// A direct load while a paced load waits at 0.9: the direct one shows, the paced one ends unfinished
// and its held-back scene goes with nothing of it run; asked outside a frame or during one.
TEST_F(SceneManagerTest, DirectLoadSupersedesAHeldBackLoad) {
  struct Loader : Component {
    FS_COMPONENT(Loader)
   public:
    void Update() override {
      // armed is cleared after LoadScene returns, which relies on the switch waiting for the end
      // of the frame: until then this component still exists.
      if (armed) SceneManager::Current().LoadScene(0), armed = false;
    }
    bool armed = false;
  };
  for (bool duringFrame : {false, true}) {
    SCOPED_TRACE(duringFrame ? "during a frame" : "outside a frame");
    ASSERT_TRUE(scenes.LoadScene("First"));
    auto op = scenes.LoadSceneAsync("Second Scene");
    op->allowSceneActivation = false;
    // By the sequence in the test above, two frames reach 0.9 and the third waits there.
    Step(3);
    ASSERT_FLOAT_EQ(op->progress(), 0.9f);
    Probe::log.clear();
    Debug::SetSink([](Debug::Level, const std::string&) {});
    if (duringFrame) {
      SceneObject::Find("Local")->AddComponent<Loader>().armed = true;
      Step();
    } else {
      // Outside a frame the switch is complete when LoadScene returns; no Step is made before the
      // checks.
      ASSERT_TRUE(scenes.LoadScene(0));
    }
    Debug::SetSink({});
    EXPECT_TRUE(op->isDone());
    // Superseded is an outcome apart from failed: the operation is done, but its scene is not
    // shown and no error is counted.
    EXPECT_TRUE(op->superseded());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(world.activeScene().name(), "First");
    EXPECT_EQ(world.loadedScenes().size(), 2u);  // persistent + the new First
    op->allowSceneActivation = true;  // too late: it is over
    Step(3);
    EXPECT_EQ(world.activeScene().name(), "First");
    EXPECT_EQ(SceneObject::Find("Early"), nullptr);
    EXPECT_TRUE(std::none_of(Probe::log.begin(), Probe::log.end(), [](auto& l) { return l == "Early:Awake"; }));
    EXPECT_EQ(Debug::ErrorCount(), 0);
  }
}

TEST_F(SceneManagerTest, FailedLoadsLeaveTheGameWhereItWas) {
  ASSERT_TRUE(scenes.LoadScene("First"));
  Ref<SceneObject> local = SceneObject::Find("Local");
  Debug::SetSink([](Debug::Level, const std::string&) {});
  EXPECT_FALSE(scenes.LoadScene("Broken"));
  EXPECT_THAT(scenes.lastError(), HasSubstr("scenes/Broken.json: object 'Bad', field 'Probe.peer': no object at path 'Nowhere'"));
  EXPECT_FALSE(scenes.LoadScene("Nope"));
  EXPECT_THAT(scenes.lastError(), HasSubstr("no scene named 'Nope'"));
  // Index 2 is Broken. An asynchronous load reports failure through the operation, and isDone()
  // turns true as well, so done alone does not mean the scene is shown.
  auto op = scenes.LoadSceneAsync(2);
  Step(3);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  Debug::SetSink({});
  EXPECT_EQ(world.activeScene().name(), "First");
  EXPECT_TRUE(local);
  EXPECT_EQ(world.loadedScenes().size(), 2u);  // nothing half-built left behind
  // nothing of the broken scene ever ran
  EXPECT_TRUE(std::none_of(Probe::log.begin(), Probe::log.end(), [](auto& l) { return l.rfind("Fine", 0) == 0; }));
}

TEST_F(DataTest, SceneListRefusesFilesOutsideTheAssetsFolder) {
  // The path climbs out of the assets folder, so the problem is placed on the list's file field
  // and not on a missing scene file.
  Write("scenes/build.json", R"({"scenes": [{"name": "Outside", "file": "../escape.json"}]})");
  SceneManager scenes(world, *resources);
  Debug::SetSink([](Debug::Level, const std::string&) {});
  EXPECT_FALSE(scenes.LoadScene(0));
  Debug::SetSink({});
  EXPECT_THAT(scenes.lastError(), HasSubstr("scenes/build.json: field 'file': scene 'Outside': not a path inside the assets folder"));
}

}  // namespace
}  // namespace fs::testing
