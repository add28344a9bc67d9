/*
 * Checks how listed components are brought up in sequence, and how state snapshots pass from one
 * set of objects to another. Parts and behaviours append "tag@frame" entries to one shared log, so
 * a test proves both order and timing by comparing that log after stepping the world. Handlers
 * call Init on an entry, wait until it reports ready, then go on to the next. The snapshot test
 * needs no world and works on plain structs.
 */
#include "core/ISceneBehaviour.h"
#include "core/InilizeHandler.h"
#include "core/StateSave.h"
#include "platform/core/TestWorld.h"

namespace fs::testing {
namespace {

// Becomes ready `frames` frames after Init (0: at once). Records when Init ran.
class Part : public Component, public IInitializable<> {
  FS_COMPONENT(Part)

 public:
  int frames = 0;
  std::vector<std::string>* log = nullptr;
  std::string tag;
  int initCalls = 0;
  bool Initialized() const override { return _ready; }
  // With zero frames the part is ready before Init returns. Otherwise a routine finishes the job,
  // so frames = 3 with Init in frame 0 gives ready in frame 3. The fields must be set before this
  // runs.
  void Init() override {
    ++initCalls;
    if (log) log->push_back(tag + "@" + std::to_string(Time::frameCount()));
    if (frames == 0) {
      _ready = true;
      return;
    }
    StartRoutine(Count());
  }

 private:
  Routine Count() {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    _ready = true;
  }
  bool _ready = false;
};

class Initialization : public WorldTest {
 protected:
  Part& MakePart(int frames, const std::string& tag) {
    auto& p = SceneObject::Create(tag).AddComponent<Part>();
    p.frames = frames;
    p.log = &log;
    p.tag = tag;
    return p;
  }
  // A handler configured before it goes live, as scene data would configure it.
  InilizeHandler& MakeHandler(InilizeHandler::InitMethod when, std::vector<Ref<Component>> entries) {
    auto& o = SceneObject::Create("handler");
    o.SetActive(false);
    auto& h = o.AddComponent<InilizeHandler>();
    h.initTime = when;
    h.initializables = std::move(entries);
    o.SetActive(true);
    return h;
  }
  std::vector<std::string> log;
};

TEST_F(Initialization, EmptyHandlerIsReadyWhenInitRuns) {
  auto& h = MakeHandler(InilizeHandler::InitMethod::ON_CREATE, {});
  EXPECT_TRUE(h.Initialized());
}

TEST_F(Initialization, InitTimeDecidesWhenTheHandlerStarts) {
  auto& onCreate = MakeHandler(InilizeHandler::InitMethod::ON_CREATE, {&MakePart(0, "a")});
  auto& onFirst = MakeHandler(InilizeHandler::InitMethod::ON_FIRST_FRAME, {&MakePart(0, "b")});
  auto& custom = MakeHandler(InilizeHandler::InitMethod::CUSTOM, {&MakePart(0, "c")});
  EXPECT_TRUE(onCreate.Initialized());
  EXPECT_FALSE(onFirst.Initialized());
  Step();
  EXPECT_TRUE(onFirst.Initialized());
  Step(3);
  EXPECT_FALSE(custom.Initialized());
  custom.Init();
  EXPECT_TRUE(custom.Initialized());
  // The suffixes are frame numbers: "b" waits for the first step, and "c" starts by hand after 1 +
  // 3 steps.
  EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@1", "c@4"}));
}

TEST_F(Initialization, SlowEntryDelaysTheNextByItsFrames) {
  auto& fast1 = MakePart(0, "fast1");
  auto& slow = MakePart(3, "slow");
  auto& fast2 = MakePart(0, "fast2");
  auto& h = MakeHandler(InilizeHandler::InitMethod::CUSTOM, {&fast1, &slow, &fast2});
  h.Init();
  EXPECT_EQ(log, (std::vector<std::string>{"fast1@0", "slow@0"}));  // ready entries cost no frame
  Step(2);
  EXPECT_EQ(log.size(), 2u);
  Step();  // slow is ready in frame 3; the handler sees it the frame after it polls
  Step();
  EXPECT_EQ(log.back(), "fast2@4");
  EXPECT_TRUE(h.Initialized());
}

// Readiness, not an earlier call, is what stops Init. While slow is still pending, the second call
// reaches it again and the count becomes 2; once the handler is ready, a further call leaves it at
// 2.
TEST_F(Initialization, SecondInitDuringARunStartsASecondRunButNotAfterwards) {
  auto& slow = MakePart(2, "slow");
  auto& h = MakeHandler(InilizeHandler::InitMethod::CUSTOM, {&slow});
  h.Init();
  h.Init();
  EXPECT_EQ(slow.initCalls, 2);
  Step(4);
  ASSERT_TRUE(h.Initialized());
  h.Init();
  EXPECT_EQ(slow.initCalls, 2);
}

TEST_F(Initialization, NestedHandlersAndNeverReadyEntries) {
  auto& inner = MakeHandler(InilizeHandler::InitMethod::CUSTOM, {&MakePart(1, "inner-part")});
  auto& outer = MakeHandler(InilizeHandler::InitMethod::CUSTOM, {&inner});
  outer.Init();
  // Each level notices readiness a frame later: the part is ready in frame 1, so three steps are
  // enough for inner and then outer.
  Step(3);
  EXPECT_TRUE(inner.Initialized());
  EXPECT_TRUE(outer.Initialized());

  auto& never = MakePart(1000000, "never");
  auto& stuck = MakeHandler(InilizeHandler::InitMethod::CUSTOM, {&never});
  stuck.Init();
  Step(50);
  EXPECT_FALSE(stuck.Initialized());  // no time-out, no error
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

class Behaviour : public ISceneBehaviour {
  FS_COMPONENT(Behaviour)

 public:
  int ownFrames = 0;
  // Must be set before Init, since InitMe uses it without a null check.
  std::vector<std::string>* log = nullptr;

 protected:
  Routine InitMe() override {
    log->push_back("own@" + std::to_string(Time::frameCount()));
    for (int i = 0; i < ownFrames; ++i) co_await NextFrame{};
    log->push_back("own-done@" + std::to_string(Time::frameCount()));
  }
};

TEST_F(Initialization, SceneBehaviourRunsEarlierThenOwnThenLater) {
  auto& b = SceneObject::Create("gun").AddComponent<Behaviour>();
  b.log = &log;
  b.ownFrames = 2;
  b._earlierInitializables = {&MakePart(1, "earlier")};
  b._laterInitializables = {&MakePart(0, "later")};
  b.Init();
  Step(5);
  // The earlier part is ready in frame 1 and seen in frame 2, own work takes two more frames, and
  // the later list starts in the same frame 4 in which own work ends.
  EXPECT_EQ(log, (std::vector<std::string>{"earlier@0", "own@2", "own-done@4", "later@4"}));
  EXPECT_TRUE(b.Initialized());
  EXPECT_EQ(b.earlierInitializables().size(), 1u);
}

TEST_F(Initialization, SceneBehaviourWithEmptyListsIsReadyWhenItsOwnSetUpEnds) {
  auto& b = SceneObject::Create("gun").AddComponent<Behaviour>();
  b.log = &log;
  b.Init();
  EXPECT_TRUE(b.Initialized());  // nothing waited: ready inside Init
}

TEST_F(Initialization, DestroyedHostStopsSetUpWithoutFinishing) {
  auto& b = SceneObject::Create("gun").AddComponent<Behaviour>();
  b.log = &log;
  b.ownFrames = 5;
  b.Init();
  Destroy(&b.sceneObject());
  Step(10);
  // The first entry was written inside Init, before Destroy. A missing "own-done" shows that the
  // routine never resumed during the ten steps.
  EXPECT_EQ(log, (std::vector<std::string>{"own@0"}));
}

// ---- snapshots handed between scenes ----

struct ModeSave : IStateSave {
  int id, mode;
  ModeSave(int i, int m) : id(i), mode(m) {}
  int objectId() const override { return id; }
};
struct OtherSave : IStateSave {
  int objectId() const override { return 0; }
};

struct ModeHolder : IStateSettable {
  int id, mode = 0;
  explicit ModeHolder(int i) : id(i) {}
  int ObjectId() const override { return id; }
  std::shared_ptr<IStateSave> GetCurrentStateSave() override { return std::make_shared<ModeSave>(id, mode); }
  // StateSaveAs throws for another snapshot type, so mode changes only after a successful cast.
  void SetCurrentStateSave(const IStateSave& s) override { mode = StateSaveAs<ModeSave>(s).mode; }
};

TEST(StateHandOver, SnapshotsApplyByIdAndUnmatchedAreSkipped) {
  ModeHolder a(0), b(10);
  a.mode = 2;
  b.mode = 7;
  auto saves = CaptureStateSaves({&a, &b});
  saves.push_back(std::make_shared<ModeSave>(99, 5));  // no settable with this id

  ModeHolder a2(0), b2(10), b3(10);
  // The order differs from the captured one, so only the id can pair them. b2 and b3 share id 10,
  // and the one listed first takes the 7.
  ApplyStateSaves({&b2, &a2, &b3}, saves);
  EXPECT_EQ(a2.mode, 2);
  EXPECT_EQ(b2.mode, 7);
  EXPECT_EQ(b3.mode, 0);  // first match only

  EXPECT_THROW(a2.SetCurrentStateSave(OtherSave{}), InvalidCastException);
}

}  // namespace
}  // namespace fs::testing
