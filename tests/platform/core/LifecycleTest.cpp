#include "Probe.h"
#include "TestWorld.h"

namespace fs::testing {
namespace {

class Lifecycle : public WorldTest {
 protected:
  Probe& AddProbe(SceneObject& o, const std::string& tag) {
    auto& p = o.AddComponent<Probe>();
    p.log = &log;
    p.tag = tag;
    return p;
  }
  CallLog log;
};

TEST_F(Lifecycle, CreationStartAndFrameCallsInOrder) {
  auto& o = SceneObject::Create("o");
  auto& p = o.AddComponent<Probe>();
  p.log = &log;  // set after Awake, as a loader would set fields before activation: Awake already ran
  Step();
  Step();
  // 1/60 s frames against a 0.02 s physics step: the first step falls in frame 2, before its Update.
  std::vector<std::string> expected = {"p.Start@1",       "p.Update@1", "p.LateUpdate@1",
                                       "p.FixedUpdate@2", "p.Update@2", "p.LateUpdate@2"};
  EXPECT_EQ(log.calls, expected);
}

TEST_F(Lifecycle, InactiveObjectAwakensOnFirstActivation) {
  auto& o = SceneObject::Create("o");
  o.SetActive(false);
  AddProbe(o, "p");
  Step();
  EXPECT_TRUE(log.calls.empty());
  o.SetActive(true);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"p.Awake@1", "p.OnEnable@1"}));
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(log.Count("p.Awake"), 1);
  EXPECT_EQ(log.Count("p.OnEnable"), 2);
  EXPECT_EQ(log.Count("p.OnDisable"), 1);
}

TEST_F(Lifecycle, ParentDeactivationReachesChildrenAndActiveInHierarchy) {
  auto& parent = SceneObject::Create("parent");
  auto& child = SceneObject::Create("child", &parent.transform());
  AddProbe(child, "c");
  Step();
  parent.SetActive(false);
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(log.Has("c.OnDisable@1"));
  int updates = log.Count("c.Update");
  Step(3);
  EXPECT_EQ(log.Count("c.Update"), updates);
  parent.SetActive(true);
  Step();
  EXPECT_EQ(log.Count("c.Update"), updates + 1);
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameCallsButAwakes) {
  auto& o = SceneObject::Create("o");
  o.SetActive(false);
  auto& p = AddProbe(o, "p");
  p.SetEnabled(false);
  o.SetActive(true);
  Step(2);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"p.Awake@0"}));
  p.SetEnabled(true);
  Step();
  EXPECT_TRUE(log.Has("p.Start@3"));
  EXPECT_TRUE(log.Has("p.Update@3"));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    FS_COMPONENT(Spawner)
   public:
    CallLog* log = nullptr;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      auto& p = SceneObject::Create("spawned").AddComponent<Probe>();
      p.log = log;
      p.tag = "s";
    }
  };
  auto& sp = SceneObject::Create("spawner").AddComponent<Spawner>();
  sp.log = &log;
  Step();
  EXPECT_EQ(log.Count("s.Update"), 0);
  Step();
  EXPECT_TRUE(log.Has("s.Start@2"));
  EXPECT_TRUE(log.Has("s.Update@2"));
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameAndRefsEmpty) {
  auto& o = SceneObject::Create("o");
  auto& p = AddProbe(o, "p");
  Ref<SceneObject> ref = &o;
  Ref<Probe> pref = &p;
  Step();
  Destroy(&o);
  EXPECT_TRUE(ref);  // still there until the frame ends
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(pref);
  EXPECT_TRUE(log.Has("p.Update@2"));
  EXPECT_TRUE(log.Has("p.OnDisable@2"));
  EXPECT_TRUE(log.Has("p.OnDestroy@2"));
}

// A component that switches another back on as it is switched off itself (a hand restoring its camera).
class Restorer : public Component {
  FS_COMPONENT(Restorer)

 public:
  Ref<Component> restore;

 protected:
  void OnDisable() override {
    if (restore) restore->SetEnabled(true);
  }
};

TEST_F(Lifecycle, NothingComesBackOnWhileItsObjectIsDestroyed) {
  auto& o = SceneObject::Create("o");
  auto& camera = AddProbe(o, "camera");
  auto& hand = SceneObject::Create("hand", &o.transform()).AddComponent<Restorer>();
  hand.restore = &camera;
  Step();
  camera.SetEnabled(false);
  Destroy(&o);
  Step();
  // The log was attached after the camera's first OnEnable: a second one is the hand bringing it
  // back mid-destruction, which would leave it registered (a camera in the enabled list) for ever.
  EXPECT_EQ(log.Count("camera.OnEnable"), 0);
  EXPECT_EQ(log.Count("camera.OnDisable"), 1);
  EXPECT_TRUE(log.Has("camera.OnDestroy@2"));
}

TEST_F(Lifecycle, DelayedDestroyUsesGameTime) {
  auto& o = SceneObject::Create("o");
  Ref<SceneObject> ref = &o;
  Destroy(&o, 0.5f);
  Step(29, 1.0f / 60.0f);  // 0.483 s
  EXPECT_TRUE(ref);
  Step(2, 1.0f / 60.0f);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
  auto& o = SceneObject::Create("o");
  auto& p = AddProbe(o, "p");
  Destroy(&p);
  Step();
  EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(log.Has("p.OnDestroy@1"));
  EXPECT_THROW(Destroy(&o.transform()), InvalidOperationException);
}

TEST_F(Lifecycle, FixedStepsFollowAccumulatedTime) {
  Time::SetFixedDeltaTime(0.02f);
  auto& o = SceneObject::Create("o");
  AddProbe(o, "p");
  Step(1, 0.05f);  // two steps, 0.01 carried
  EXPECT_EQ(log.Count("p.FixedUpdate"), 2);
  Step(1, 0.01f);  // 0.02 accumulated: one more
  EXPECT_EQ(log.Count("p.FixedUpdate"), 3);
  Time::SetTimeScale(0);
  Step(5, 0.05f);
  EXPECT_EQ(log.Count("p.FixedUpdate"), 3);
}

TEST_F(Lifecycle, QuietComponentsLeaveThePerFrameLists) {
  auto& o = SceneObject::Create("o");
  o.AddComponent<Quiet>();
  Step(3);  // would crash or misbehave if the dropped entry were still called
  EXPECT_EQ(o.components().size(), 2u);
}

TEST_F(Lifecycle, PersistentObjectsSurviveSceneUnload) {
  Scene& first = world.activeScene();
  auto& keep = SceneObject::Create("keep");
  auto& keepChild = SceneObject::Create("child", &keep.transform());
  auto& drop = SceneObject::Create("drop");
  AddProbe(drop, "d");
  DontDestroyOnLoad(keepChild);  // moves the whole root
  Ref<SceneObject> k = &keep, d = &drop;
  Scene& next = world.CreateScene("next");
  world.SetActiveScene(next);
  world.UnloadScene(first);
  EXPECT_TRUE(k);
  EXPECT_FALSE(d);
  EXPECT_TRUE(log.Has("d.OnDestroy@0"));
  EXPECT_EQ(SceneObject::Find("keep/child"), &keepChild);
}

TEST_F(Lifecycle, AppPauseReachesActiveComponents) {
  auto& a = SceneObject::Create("a");
  AddProbe(a, "a");
  auto& b = SceneObject::Create("b");
  AddProbe(b, "b");
  b.SetActive(false);
  world.SendApplicationPause(true);
  EXPECT_TRUE(log.Has("a.Pause@0"));
  EXPECT_EQ(log.Count("b.Pause"), 0);
}

// Unloads its own scene when destroyed, as a scene switch asked for by a destruction call would.
class UnloadsOwnScene : public Component {
  FS_COMPONENT(UnloadsOwnScene)

 protected:
  void OnDestroy() override { World::Current().UnloadScene(*sceneObject().scene()); }
};

TEST_F(Lifecycle, UnloadingASceneAgainFromItsOwnDestructionIsHarmless) {
  Scene& first = world.activeScene();
  SceneObject::Create("a").AddComponent<UnloadsOwnScene>();
  auto& b = SceneObject::Create("b");
  AddProbe(b, "b");
  Scene& next = world.CreateScene("next");
  world.SetActiveScene(next);
  world.UnloadScene(first);
  EXPECT_TRUE(log.Has("b.OnDestroy@0"));
  EXPECT_EQ(world.loadedScenes().size(), 2u);  // persistent + next
  EXPECT_EQ(&world.activeScene(), &next);
}

TEST_F(Lifecycle, UnloadingASceneOfAnotherWorldIsRefused) {
  World other;  // current until it goes; the test's world stays untouched
  Scene& foreign = other.CreateScene("elsewhere");
  EXPECT_THROW(world.UnloadScene(foreign), ArgumentException);
}

TEST_F(Lifecycle, StaleHandleUsedThroughArrowStopsDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked in debug and sanitiser builds only";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto& o = SceneObject::Create("o");
  Ref<Probe> stale = &AddProbe(o, "p");
  DestroyImmediate(&o);
  EXPECT_DEATH(stale->tag.size(), "destroyed or unset");
  EXPECT_DEATH((void)(*stale).tag, "destroyed or unset");
#endif
}

// Removes its own object on creation, as a persistent manager's later copy does.
class SelfRemoving : public Component {
  FS_COMPONENT(SelfRemoving)

 public:
  int starts = 0, updates = 0;

 protected:
  void Awake() override { Destroy(&sceneObject()); }
  void Start() override { ++starts; }
  void Update() override { ++updates; }
};

TEST_F(Lifecycle, ObjectRemovedOnCreationNeverStarts) {
  // made between frames, as a scene switch at a frame's end makes its objects
  auto& o = SceneObject::Create("copy");
  auto& child = SceneObject::Create("child", &o.transform());
  AddProbe(child, "c");
  auto& doomed = o.AddComponent<SelfRemoving>();
  EXPECT_EQ(doomed.starts, 0);
  Ref<SceneObject> ref = &o;
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(log.Count("c.Start"), 0);
  EXPECT_EQ(log.Count("c.Update"), 0);
  EXPECT_TRUE(log.Has("c.OnDestroy@1"));
}

}  // namespace
}  // namespace fs::testing
