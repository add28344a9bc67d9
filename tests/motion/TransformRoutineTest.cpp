/*
 * Checks the routines that move, rotate, interpolate or wait over several frames on a host
 * component. A starting call runs its first step at once and each Step call advances the rest, so
 * the expected tick counts are one more than the frames stepped. A host that destroys itself is
 * removed after its finish callback, along with whatever else it was running. The tests therefore
 * hold hosts through Ref, which turns false when the component goes.
 */
#include <vector>

#include "platform/core/TestWorld.h"
#include "motion/TransformRoutine.h"

namespace fs::testing {
namespace {

class TransformRoutineTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Step();  // a frame has passed, so the first step inside a starting call moves by one frame time
  }
  Transform& part = SceneObject::Create("part").transform();
  int ticks = 0, finished = 0;
  TransformRoutine::Callback Tick() {
    return [this] { ++ticks; };
  }
  TransformRoutine::Callback Finish() {
    return [this] { ++finished; };
  }
};

TEST_F(TransformRoutineTest, CreateMakesItsOwnObjectOrJoinsTheGivenOne) {
  TransformRoutine& own = TransformRoutine::Create();
  EXPECT_EQ(own.sceneObject().name(), "LateCall");
  // A host made without an object owns the one it creates, so removal takes that object too; a
  // joined host removes only itself.
  EXPECT_TRUE(own.isMineSceneObject);
  EXPECT_TRUE(own.autoDestruct);
  TransformRoutine& joined = TransformRoutine::Create(&part.sceneObject(), false);
  EXPECT_EQ(&joined.sceneObject(), &part.sceneObject());
  EXPECT_FALSE(joined.isMineSceneObject);
  EXPECT_FALSE(joined.autoDestruct);
}

TEST_F(TransformRoutineTest, MoveWithinToleranceSnapsAndFinishesInsideTheCall) {
  part.SetPosition({1, 0, 0});
  // The host may be gone before MoveTransform returns, so a plain reference to it would dangle
  // here.
  Ref<TransformRoutine> host = TransformRoutine::Create();
  host->MoveTransform(part, {1.005f, 0, 0}, Finish(), Tick());  // 0.005² is within 0.0001
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(part.position(), (Vector3{1.005f, 0, 0}));
  EXPECT_FALSE(host);  // removed at once, with its own object
  EXPECT_EQ(SceneObject::Find("LateCall"), nullptr);
}

TEST_F(TransformRoutineTest, MoveArrivesThenSnapsAndFinishesOnTheNextStep) {
  // 5 units/s at 60 fps is 1/12 a step: 1/12, 2/12, then 0.2 exactly; the finish comes one step later.
  Ref<TransformRoutine> host = TransformRoutine::Create(&part.sceneObject());
  host->MoveTransform(part, {0, 0.2f, 0}, Finish(), Tick());
  EXPECT_NEAR(part.position().y, 1.0f / 12, 1e-6f);
  EXPECT_EQ(ticks, 1);
  // The starting call made one tick and these frames make two more, the second being the short
  // step onto the target. The finishing step adds no tick.
  Step(2);
  EXPECT_EQ(part.position(), (Vector3{0, 0.2f, 0}));
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(finished, 0);
  Step();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(host);                        // only the host component went
  EXPECT_TRUE(SceneObject::Find("part"));
}

TEST_F(TransformRoutineTest, MoveLocalWorksInTheParentsSpace) {
  Transform& parent = SceneObject::Create("parent").transform();
  parent.SetPosition({10, 0, 0});
  part.SetParent(&parent, false);
  // At 50 units/s a step is 0.83, so the starting call and one frame cover the distance and the
  // next frame finishes. The target is local, and the parent's x of 10 is added in world space.
  TransformRoutine::Create().MoveTransformLocal(part, {0, 0, 1}, Finish(), {}, 50.0f);
  Step(3);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(part.position(), (Vector3{10, 0, 1}));
}

TEST_F(TransformRoutineTest, EulerRotationDoesNotWrapAt360) {
  part.SetEulerAngles({0, 350, 0});
  // The Vector3 overload interpolates the angles as plain numbers, from 350 down to 10. The
  // Quaternion overload would take the 20° short arc instead.
  TransformRoutine::Create().RotateTransform(part, Vector3{0, 10, 0}, Finish(), Tick(), 100.0f);
  float previous = 350.0f;
  bool passedHalfTurn = false;
  // The cap ends the loop if the rotation never finishes.
  for (int frame = 0; frame < 400 && !finished; ++frame) {
    float y = part.eulerAngles().y;
    EXPECT_LE(y, previous + 1e-3f) << "turned the short way at frame " << frame;
    passedHalfTurn = passedHalfTurn || (y > 175 && y < 185);
    previous = y;
    Step();
  }
  EXPECT_TRUE(passedHalfTurn);
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(part.eulerAngles().y, 10.0f, 1e-3f);
  EXPECT_GT(ticks, 190);  // 340° at 100°/s is about 204 steps
}

TEST_F(TransformRoutineTest, QuaternionRotationTakesTheShortArcAtConstantSpeed) {
  Quaternion target = Quaternion::Euler(0, 90, 0);
  TransformRoutine::Create().RotateTransform(part, target, Finish(), Tick(), 90.0f, Space::Self);
  // The starting call has already turned the first 1.5°, so 29 frames make 30 steps, or 45°.
  Step(29);  // 30 steps of 1.5°
  EXPECT_NEAR(Quaternion::Angle(part.localRotation(), target), 45.0f, 0.2f);
  Step(40);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(part.localRotation(), target);
}

TEST_F(TransformRoutineTest, LerpNormalizedFinishesOnlyForTargetsAbove1) {
  std::vector<float> reported;
  Ref<TransformRoutine> host = TransformRoutine::Create();
  // The value closes in on its target without reaching it. With 1.1 it passes 1 after a few
  // frames, is reported as exactly 1 and finishes; with a target of 1 it would stay below and keep
  // running.
  host->LerpNormalized([&](float v) { reported.push_back(v); }, Finish(), 10.0f, 0.0f, 1.1f);
  Step(100);
  ASSERT_EQ(finished, 1);
  EXPECT_LT(reported.size(), 30u);
  EXPECT_EQ(reported.back(), 1.0f);
  for (size_t i = 0; i + 1 < reported.size(); ++i) {
    EXPECT_LT(reported[i], 1.0f);
    EXPECT_LT(reported[i], reported[i + 1]);
  }
  EXPECT_FALSE(host);

  reported.clear();
  Ref<TransformRoutine> never = TransformRoutine::Create();
  never->LerpNormalized([&](float v) { reported.push_back(v); }, Finish(), 10.0f, 0.0f, 1.0f);
  Step(2000);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(never);
  // One report from the starting call and one from each of the 2000 frames.
  EXPECT_EQ(reported.size(), 2001u);
  EXPECT_LT(reported.back(), 1.0f);
}

TEST_F(TransformRoutineTest, StopRoutineManuallyLeavesTheTransformWithoutCallbacks) {
  Ref<TransformRoutine> host = TransformRoutine::Create();
  host->MoveTransform(part, {0, 0, 10}, Finish(), Tick());
  Step(5);
  Vector3 where = part.position();
  host->StopRoutineManually();
  EXPECT_FALSE(host);
  Step(10);
  EXPECT_EQ(part.position(), where);
  EXPECT_EQ(finished, 0);
  // One tick from the starting call and five from the frames; stopping adds neither a tick nor a
  // finish.
  EXPECT_EQ(ticks, 6);

  // Kept host: its routines stop, the host stays; a stop from inside a tick is safe too.
  Ref<TransformRoutine> kept = TransformRoutine::Create(nullptr, false);
  kept->MoveTransform(part, {0, 0, 20}, Finish(), [&] {
    // The counter stands at 6, so the starting call makes it 7 and the second frame 9. The routine
    // is stopped while its own callback runs, and the remaining frames must add nothing.
    if (++ticks == 9) kept->StopRoutineManually();
  });
  Step(10);
  EXPECT_TRUE(kept);
  EXPECT_EQ(ticks, 9);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(kept->runningCount(), 0);
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(TransformRoutineTest, DelayWaitsScaledTime) {
  Time::SetTimeScale(0.5f);
  Step();  // each frame now advances 1/120 s of game time
  Ref<TransformRoutine> host = TransformRoutine::Create();
  host->Delay(0.105f, Finish());
  Step(12);  // 0.1 s of game time, 0.2 s of real time
  EXPECT_EQ(finished, 0);
  // 0.105 s is 12.6 frames of 1/120 s, so the delay ends on the thirteenth.
  Step();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(host);
  Time::SetTimeScale(1.0f);
}

TEST_F(TransformRoutineTest, EveryFrameTestsTheConditionBeforeTheFrameFunction) {
  int frames = 0;
  Ref<TransformRoutine> host = TransformRoutine::Create(nullptr, false);
  // The starting call and two frames run the function three times. The third frame finds the
  // condition true and finishes without a fourth run.
  host->CallRoutineForEveryFrame([&] { return frames == 3; }, [&] { ++frames; }, Finish());
  EXPECT_EQ(frames, 1);
  Step(5);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(finished, 1);

  // The condition holds at once, so the finish runs inside the call and the frame function is not
  // run.
  host->CallRoutineForEveryFrame([] { return true; }, [&] { ++frames; }, Finish());
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(finished, 2);

  // An empty condition is rejected before anything starts, so neither counter moves afterwards.
  EXPECT_THROW(host->CallRoutineForEveryFrame({}, [&] { ++frames; }, Finish()), ArgumentException);
  Step();
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(finished, 2);
}

TEST_F(TransformRoutineTest, CallbacksRunBeforeRemovalAndSeveralRoutinesShareAHost) {
  Transform& other = SceneObject::Create("other").transform();
  Ref<TransformRoutine> host = TransformRoutine::Create();
  bool hostAliveInCallback = false;
  host->MoveTransform(other, {0, 0, 10}, Finish());
  // At 60 units/s the first step already covers the 0.1, so this move finishes on the next frame
  // while the slower one is still under way.
  host->MoveTransform(part, {0, 0.1f, 0}, [&] { hostAliveInCallback = static_cast<bool>(host); }, {}, 60.0f);
  Step(3);
  EXPECT_TRUE(hostAliveInCallback);
  EXPECT_FALSE(host);
  // Removing the host ended the other move without its callback.
  Vector3 stopped = other.position();
  Step(5);
  EXPECT_EQ(other.position(), stopped);
  EXPECT_EQ(finished, 0);
}

TEST_F(TransformRoutineTest, DestroyedTransformEndsTheMoveAndRemovesAnIdleHost) {
  Ref<TransformRoutine> host = TransformRoutine::Create();
  host->MoveTransform(part, {0, 0, 10}, Finish(), Tick());
  // The target goes but the host, on its own object, does not. The move ends without its finish,
  // and the host, left with nothing to run, removes itself.
  Destroy(&part.sceneObject());
  Step(3);
  EXPECT_FALSE(host);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

// A part that cancels its automatic movement when it goes, as the mechanism parts do.
class Mover : public Component {
  FS_COMPONENT(Mover)
 public:
  Ref<TransformRoutine> host;
  void OnDestroy() override {
    // Host and mover share an object, so the host may already be gone when this runs; Get then
    // returns null and there is nothing to stop.
    if (TransformRoutine* h = host.Get()) h->StopRoutineManually();
  }
};

TEST_F(TransformRoutineTest, StoppingFromTheOwnersOnDestroyIsSafe) {
  Mover& mover = part.sceneObject().AddComponent<Mover>();
  mover.host = TransformRoutine::Create(&part.sceneObject());
  mover.host->MoveTransform(part, {0, 0, 10}, Finish(), Tick());
  // The second host sits on its own object but moves the same part, so one destroy covers both a
  // stop from OnDestroy and a lost target.
  Ref<TransformRoutine> own = TransformRoutine::Create();
  own->MoveTransform(part, {0, 5, 0}, Finish());
  Step();
  Destroy(&part.sceneObject());
  Step(2);
  EXPECT_FALSE(SceneObject::Find("part"));
  EXPECT_FALSE(own);  // its transform went: the idle host removed itself
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST(TransformRoutineMath, MoveTowardsStopsAtTheTarget) {
  // The target is 5 away, so a step of 2 covers 2/5 of (3, 4). A step of 7 is cut to the target,
  // and a distance of zero returns the point itself.
  EXPECT_EQ(TransformRoutine::MoveTowards({0, 0, 0}, {3, 4, 0}, 2), (Vector3{1.2f, 1.6f, 0}));
  EXPECT_EQ(TransformRoutine::MoveTowards({0, 0, 0}, {3, 4, 0}, 7), (Vector3{3, 4, 0}));
  EXPECT_EQ(TransformRoutine::MoveTowards({1, 1, 1}, {1, 1, 1}, 7), (Vector3{1, 1, 1}));
}

}  // namespace
}  // namespace fs::testing
