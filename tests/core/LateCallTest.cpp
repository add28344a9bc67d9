/*
 * Checks a helper that polls a condition once per frame, runs a callback when it holds and then
 * removes itself. Created without an owner it has its own object, which goes with it; on a
 * caller's object only the component goes. Ref handles show the removal, since they read empty
 * once their target is destroyed.
 */
#include "core/LateCall.h"
#include "platform/core/TestWorld.h"

namespace fs::testing {
namespace {

using LateCallTest = WorldTest;

TEST_F(LateCallTest, ConditionAlreadyTrueCompletesInTheSameFrame) {
  int finished = 0;
  LateCall& call = LateCall::Create();
  Ref<SceneObject> host = &call.sceneObject();
  EXPECT_EQ(host->name(), "LateCall");
  EXPECT_TRUE(call.isMineSceneObject);
  call.Call([] { return true; }, [&] { ++finished; });
  EXPECT_EQ(finished, 1);
  Step();
  EXPECT_FALSE(host);  // its own object is gone at the end of the frame
}

TEST_F(LateCallTest, WaitsFrameByFrameAndLeavesTheCallersObject) {
  auto& owner = SceneObject::Create("owner");
  LateCall& call = LateCall::Create(&owner);
  Ref<LateCall> ref = &call;
  EXPECT_FALSE(call.isMineSceneObject);
  int polls = 0, finished = 0;
  call.Call([&] { return ++polls == 4; }, [&] { ++finished; });
  Step(2);
  // Call itself makes the first poll and each step adds one, so two steps give 3 and the third
  // step reaches 4.
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(finished, 0);
  Step();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(owner.GetComponent<LateCall>(), nullptr);
  EXPECT_EQ(SceneObject::Find("owner"), &owner);
}

TEST_F(LateCallTest, CompleteAndDestroyAndHostLoss) {
  int finished = 0;
  LateCall& now = LateCall::Create();
  Ref<SceneObject> host = &now.sceneObject();
  now.CompleteAndDestroy([&] { ++finished; });
  EXPECT_EQ(finished, 1);
  Step();
  EXPECT_FALSE(host);

  // A waiting call whose host goes away never calls back.
  auto& owner = SceneObject::Create("owner");
  LateCall::Create(&owner).Call([] { return false; }, [&] { ++finished; });
  Destroy(&owner);
  Step(3);
  EXPECT_EQ(finished, 1);
  // The waiting routine is gone as well, not merely silent.
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(LateCallTest, IdleWithoutCallStaysAttached) {
  auto& owner = SceneObject::Create("owner");
  LateCall::Create(&owner);
  Step(5);
  EXPECT_NE(owner.GetComponent<LateCall>(), nullptr);
}

}  // namespace
}  // namespace fs::testing
