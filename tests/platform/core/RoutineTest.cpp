/*
 * Drives coroutine routines hosted by a component through simulated frames and checks when their
 * bodies resume and when they end. Starting one runs its body at once up to its first wait; each
 * Step then advances the world, which resumes those whose wait is over. Notes carry the frame
 * number, so an expected log fixes both order and timing. A routine depends on its host: it ends
 * when the host is deactivated or destroyed, and failures are reported through Debug.
 */
#include "Probe.h"
#include "TestWorld.h"
#include "platform/core/Routine.h"

namespace fs::testing {
namespace {

class Host : public Component {
  FS_COMPONENT(Host)
};

class Routines : public WorldTest {
 protected:
  Host& host = SceneObject::Create("host").AddComponent<Host>();
  std::vector<std::string> log;
  void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(Time::frameCount())); }
};

TEST_F(Routines, RunsToFirstWaitInsideStartThenOncePerFrame) {
  // The captures live in the lambda object, not in the coroutine, so the lambda must stay a named
  // local that outlives the routine.
  auto r = [this]() -> Routine {
    Note("a");
    co_await NextFrame{};
    Note("b");
    co_await NextFrame{};
    Note("c");
  };
  RoutineHandle h = host.StartRoutine(r());
  EXPECT_EQ(log, (std::vector<std::string>{"a@0"}));
  EXPECT_TRUE(host.IsRoutineRunning(h));
  Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@1", "c@2"}));
  EXPECT_FALSE(host.IsRoutineRunning(h));
}

TEST_F(Routines, WaitSecondsUsesScaledTime) {
  auto r = [this]() -> Routine {
    co_await WaitSeconds{0.1f};
    Note("done");
  };
  host.StartRoutine(r());
  Step(5, 0.02f);  // 0.1 s of game time reached at frame 5 (within float tolerance)
  Step(1, 0.02f);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0] == "done@5" || log[0] == "done@6");

  log.clear();
  Time::SetTimeScale(0.5f);
  host.StartRoutine(r());
  Step(9, 0.02f);  // 0.09 s of game time
  EXPECT_TRUE(log.empty());
  // Twelve frames of 0.02 s at half speed make 0.12 s of game time, past the 0.1 s wait.
  Step(3, 0.02f);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(Routines, WaitUntilEndOfFrameAndNesting) {
  bool flag = false;
  auto inner = [this]() -> Routine {
    Note("inner");
    co_await NextFrame{};
    Note("inner-done");
  };
  auto outer = [&]() -> Routine {
    co_await WaitUntil{[&] { return flag; }};
    Note("flag");
    // The inner routine starts in the same frame, and its end resumes the outer one without
    // waiting for another frame.
    co_await inner();
    Note("after-inner");
    co_await EndOfFrame{};
    Note("eof");
  };
  host.StartRoutine(outer());
  Step(2);
  EXPECT_TRUE(log.empty());
  flag = true;
  Step();  // condition checked after Update of frame 3
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"flag@3", "inner@3", "inner-done@4", "after-inner@4", "eof@4"}));
}

TEST_F(Routines, StopsWhenHostDeactivatedOrDestroyed) {
  int ticks = 0;
  auto forever = [&]() -> Routine {
    while (true) {
      ++ticks;
      co_await NextFrame{};
    }
  };
  host.StartRoutine(forever());
  Step(2);
  // One tick inside StartRoutine and one in each of the two frames.
  EXPECT_EQ(ticks, 3);
  host.sceneObject().SetActive(false);
  host.sceneObject().SetActive(true);  // reactivation does not revive it
  Step(3);
  EXPECT_EQ(ticks, 3);

  host.StartRoutine(forever());
  Destroy(&host.sceneObject());
  Step(3);
  EXPECT_EQ(ticks, 5);  // one inside Start, one in the frame before the object went
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, StopRoutineAndSelfDeactivationFromInside) {
  int ticks = 0;
  auto self = [&]() -> Routine {
    ++ticks;
    co_await NextFrame{};
    ++ticks;
    host.sceneObject().SetActive(false);  // stops this very routine once it waits
    co_await NextFrame{};
    ++ticks;
  };
  host.StartRoutine(self());
  Step(3);
  EXPECT_EQ(ticks, 2);

  // An inactive host takes no routines, so it is switched on again before the next start.
  host.sceneObject().SetActive(true);
  auto loop = [&]() -> Routine {
    while (true) co_await NextFrame{};
  };
  RoutineHandle h = host.StartRoutine(loop());
  host.StopRoutine(h);
  EXPECT_FALSE(host.IsRoutineRunning(h));
}

TEST_F(Routines, ExceptionEndsRoutineAndIsLogged) {
  // Keeps the expected error out of the output; it is still counted.
  Debug::SetSink([](Debug::Level, const std::string&) {});
  auto bad = [&]() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  };
  host.StartRoutine(bad());
  Step(2);
  Debug::SetSink({});
  EXPECT_EQ(Debug::ErrorCount(), 1);
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, InactiveHostRefusesToStart) {
  Debug::SetSink([](Debug::Level, const std::string&) {});
  host.sceneObject().SetActive(false);
  auto r = []() -> Routine { co_return; };
  EXPECT_FALSE(host.StartRoutine(r()));
  Debug::SetSink({});
  EXPECT_EQ(Debug::ErrorCount(), 1);
}

TEST_F(Routines, FailureAfterTheBodyDestroyedItsHostIsStillReported) {
  std::vector<std::string> errors;
  Debug::SetSink([&](Debug::Level level, const std::string& m) {
    if (level == Debug::Level::Error) errors.push_back(m);
  });
  auto& doomed = SceneObject::Create("doomed").AddComponent<Host>();
  auto selfDestruct = [&]() -> Routine {
    co_await NextFrame{};
    // Destroys the host while its routine is still running, so the report of the throw below has
    // to name Host without touching the component.
    DestroyImmediate(&doomed.sceneObject());
    throw std::runtime_error("gone");
  };
  doomed.StartRoutine(selfDestruct());
  Step(2);
  Debug::SetSink({});
  EXPECT_EQ(errors, (std::vector<std::string>{"Routine of Host failed: gone"}));
  EXPECT_EQ(world.routineCount(), 0u);
}

}  // namespace
}  // namespace fs::testing
