/*
 * Checks the rules for one registered instance per manager type: the first one moves to the
 * persistent scene, later copies remove themselves, and lazy ones are made on first read.
 * Instance() only looks up and may return null, while instance() creates what is lacking.
 * Destruction takes effect at the end of a frame, so tests step the world before they check that
 * an object is gone.
 */
#include <stdexcept>

#include "core/Singleton.h"
#include "core/StateSaveManager.h"
#include "platform/core/TestWorld.h"

namespace fs::testing {
namespace {

class Manager : public Singleton<Manager> {
  FS_COMPONENT(Manager)

 public:
  int inits = 0;

 protected:
  void OnInit() override { ++inits; }
};

// Made on first use; its start-up fails while `failInit` is set.
class LazyManager : public Singleton<LazyManager> {
  FS_COMPONENT(LazyManager)

 public:
  static inline bool failInit = false;
  // Counts runs of the factory, including those whose start-up then throws.
  static inline int made = 0;
  static LazyManager& instance() {
    // The factory runs only while no instance is registered. OnInit runs during AddComponent, so
    // its exception leaves through this call.
    return *InstanceOrMake([] {
      ++made;
      return &SceneObject::Create("Lazy").AddComponent<LazyManager>();
    });
  }

 protected:
  void OnInit() override {
    if (failInit) throw std::runtime_error("cannot start");
  }
};

class SingletonTest : public WorldTest {
 protected:
  // Both values are static and outlive a test, so each test has to start from a known state.
  SingletonTest() { LazyManager::failInit = false, LazyManager::made = 0; }
};

TEST_F(SingletonTest, FirstInstanceRegistersAndSurvivesSceneChanges) {
  Scene& first = world.activeScene();
  auto& m = SceneObject::Create("GameManager").AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), &m);
  EXPECT_EQ(m.inits, 1);
  EXPECT_EQ(m.sceneObject().scene(), &world.persistentScene());

  // Another scene becomes active before the first is unloaded. The manager lives on because it has
  // already left the scene it was created in.
  world.SetActiveScene(world.CreateScene("next"));
  world.UnloadScene(first);
  EXPECT_EQ(Manager::Instance(), &m);
}

TEST_F(SingletonTest, LaterCopyDestroysItsWholeObjectWithoutOnInit) {
  auto& m = SceneObject::Create("GameManager").AddComponent<Manager>();
  auto& copyObject = SceneObject::Create("GameManager");
  SceneObject::Create("child", &copyObject.transform());
  auto& copy = copyObject.AddComponent<Manager>();
  // The copy is turned away during AddComponent, so its OnInit has not run, though its object
  // stays until the frame ends.
  EXPECT_EQ(copy.inits, 0);
  Ref<SceneObject> copyRef = &copyObject;
  Step();
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(Manager::Instance(), &m);
  EXPECT_EQ(m.inits, 1);
}

TEST_F(SingletonTest, InstanceReadsEmptyOnceTheManagerIsGone) {
  auto& m = SceneObject::Create("GameManager").AddComponent<Manager>();
  Destroy(&m.sceneObject());
  Step();
  EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST_F(SingletonTest, StateSaveManagerIsCreatedOnceOnFirstRead) {
  // Comparing with a count taken beforehand keeps the check independent of roots that are already
  // there.
  size_t before = world.persistentScene().roots().size();
  StateSaveManager& a = StateSaveManager::instance();
  StateSaveManager& b = StateSaveManager::instance();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(world.persistentScene().roots().size(), before + 1);
  EXPECT_EQ(a.sceneObject().name(), "");

  // One placed in a scene later destroys itself.
  auto& extra = SceneObject::Create("extra");
  extra.AddComponent<StateSaveManager>();
  Ref<SceneObject> extraRef = &extra;
  Step();
  EXPECT_FALSE(extraRef);
  EXPECT_EQ(&StateSaveManager::instance(), &a);
}

TEST_F(SingletonTest, ALazyManagerIsMadeOnceAndSurvivesSceneChanges) {
  Scene& first = world.activeScene();
  LazyManager& a = LazyManager::instance();
  EXPECT_EQ(&LazyManager::instance(), &a);
  EXPECT_EQ(LazyManager::made, 1);
  EXPECT_EQ(a.sceneObject().name(), "Lazy");
  world.SetActiveScene(world.CreateScene("next"));
  world.UnloadScene(first);
  Step();
  EXPECT_EQ(&LazyManager::instance(), &a);
  EXPECT_EQ(LazyManager::made, 1);
}

TEST_F(SingletonTest, AManagerThatCannotStartIsNotRegisteredAndTheNextUseTriesAgain) {
  LazyManager::failInit = true;
  EXPECT_THROW(LazyManager::instance(), std::runtime_error);
  EXPECT_EQ(LazyManager::Instance(), nullptr);
  ASSERT_NE(SceneObject::Find("Lazy"), nullptr);  // destroyed at the end of the frame
  Step();
  EXPECT_EQ(SceneObject::Find("Lazy"), nullptr);  // its object went with it

  LazyManager::failInit = false;
  LazyManager& m = LazyManager::instance();
  EXPECT_EQ(LazyManager::Instance(), &m);
  // The failed attempt counted as 1 and the retry as 2, so the failure left nothing behind to be
  // reused.
  EXPECT_EQ(LazyManager::made, 2);
}

TEST_F(SingletonTest, NotifyStateChangedReachesListeners) {
  int calls = 0;
  // Starts at 99 so that the final 0 can only come from the listener having received an empty
  // list.
  size_t objects = 99;
  EventToken t = StateSaveManager::StateChanged.Add(
      [&](const StateSaveManager::Objects& o, const StateSaveManager::Factories&) {
        ++calls;
        objects = o.size();
      });
  StateSaveManager::NotifyStateChanged({}, {});
  StateSaveManager::StateChanged.Remove(t);
  StateSaveManager::NotifyStateChanged({}, {});  // nobody listens: nothing happens
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(objects, 0u);
}

}  // namespace
}  // namespace fs::testing
