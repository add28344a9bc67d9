/*
 * Checks two helpers that need no scene. The smoother turns a raw input that goes forward and back
 * into a steady result, remembering whether it is pulling or pushing and where the current stroke
 * began, so the order of the updates matters. The group switches many interactables together and
 * passes on their start and end events. Its members are plain fakes, and the tests count event
 * handlers to show that subscriptions end with membership or with either object's life.
 */
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "motion/InteractableGroup.h"
#include "motion/PullWithPushSmoother.h"
#include "platform/core/Errors.h"

namespace fs::testing {
namespace {

TEST(PullWithPushSmootherTest, WorkedPullThenPushSequence) {
  // The first pair is the input where a pull starts and ends, the second the same for a push.
  // Input 0.5 while pulling gives (0.5 - 0.05) / 0.85, about 0.53.
  PullWithPushSmoother smoother({0.05f, 0.9f}, {0.9f, 0.1f});
  std::vector<std::optional<bool>> changes;
  smoother.OnPullingOrPushingStateChanged.Add(
      [&](PullWithPushSmoother* s) { changes.push_back(s->pulling()); });

  struct Step {
    float input, result;
  };
  const Step steps[] = {
      {0.0f, 0.0f}, {0.05f, 0.0f}, {0.5f, 0.45f / 0.85f}, {0.9f, 1.0f},  // pulling
      {0.5f, 1.0f},                                                      // the push is recognised here
      {0.3f, 0.5f}, {0.1f, 0.0f},                                        // pushing
      {0.1005f, 0.0f},                                                   // inside the dead band
  };
  for (const Step& s : steps) {
    smoother.Update(s.input);
    EXPECT_FLOAT_EQ(smoother.resultNormalized(), s.result) << "input " << s.input;
    EXPECT_EQ(smoother.normalized(), s.input);
  }
  EXPECT_NEAR(0.45f / 0.85f, 0.53f, 0.005f);
  // Two notifications for the whole run: the change inside the dead band must not count as a new
  // pull.
  EXPECT_EQ(changes, (std::vector<std::optional<bool>>{true, false}));
  EXPECT_EQ(smoother.pulling(), std::optional<bool>(false));
}

TEST(PullWithPushSmootherTest, ReversalsAboveThePushStartBoundAndCustomRange) {
  PullWithPushSmoother smoother({0.1f, 0.9f}, {0.6f, 0.1f}, Vector2{0.2f, 0.8f});
  EXPECT_EQ(smoother.resultMinAndMaxNormalized(), (Vector2{0.2f, 0.8f}));
  // The result starts at the low end of the custom range, so the full pull from 0.1 to 0.9 carries
  // it from 0.2 to 0.8.
  smoother.SetResultNormalized(0.2f);
  smoother.Update(0.1f);
  smoother.Update(0.9f);
  EXPECT_FLOAT_EQ(smoother.resultNormalized(), 0.8f);
  smoother.Update(0.7f);  // going back, but above 0.6: still pulling, nothing changes
  EXPECT_EQ(smoother.pulling(), std::optional<bool>(true));
  EXPECT_FLOAT_EQ(smoother.resultNormalized(), 0.8f);
  smoother.Update(0.5f);  // now the push starts from 0.5
  smoother.Update(0.3f);
  // Input 0.3 is halfway from 0.5 to 0.1, so the result is halfway from 0.8 down to 0.2, that is
  // 0.5.
  EXPECT_FLOAT_EQ(smoother.resultNormalized(), 0.8f + (0.2f - 0.8f) * 0.5f);
  smoother.Update(0.4f);  // pulling again from 0.4 toward 0.9, starting at the current result
  smoother.Update(0.65f);
  // (0.65 - 0.4) / (0.9 - 0.4) is 0.5, so the result is halfway from 0.5 to 0.8, that is 0.65.
  // Starting from the current result avoids a jump on reversal.
  EXPECT_FLOAT_EQ(smoother.resultNormalized(), 0.5f + (0.8f - 0.5f) * 0.5f);
}

class FakeInteractable : public IInteractable {
 public:
  IInteractionProvider* interactionProvider() const override { return nullptr; }
  void SetInteractionProvider(IInteractionProvider*) override {}
  bool isInInteraction() const override { return false; }
  bool enableInteraction() const override { return enabled; }
  void SetEnableInteraction(bool enable) override { enabled = enable; }
  // Public so that a test can set the state directly, without going through the group.
  bool enabled = true;
};

TEST(InteractableGroupTest, SetInteractableSparesTheExceptedAndForwardsEvents) {
  FakeInteractable bolt, magazine, trigger;
  // The null entry is dropped, which is why the count is 3.
  InteractableGroup group{&bolt, nullptr, &magazine, &trigger};
  EXPECT_EQ(group.Count(), 3u);
  trigger.enabled = true;
  group.SetInteractable(false, {&trigger});
  EXPECT_FALSE(bolt.enabled);
  EXPECT_FALSE(magazine.enabled);
  EXPECT_TRUE(trigger.enabled);
  // The excepted member is set opposite to the coming call, so an overwrite would show in this
  // direction as well.
  trigger.enabled = false;
  group.SetInteractable(true, {&trigger});
  EXPECT_FALSE(trigger.enabled);
  EXPECT_TRUE(bolt.enabled);

  std::vector<IInteractable*> started, ended;
  group.OnInteractionStart.Add([&](IInteractable* who) { started.push_back(who); });
  group.OnInteractionEnd.Add([&](IInteractable* who) { ended.push_back(who); });
  magazine.OnInteractionStart.Invoke(&magazine);
  magazine.OnInteractionEnd.Invoke(&magazine);
  // The group passes on the member that raised the event, not itself.
  EXPECT_EQ(started, (std::vector<IInteractable*>{&magazine}));
  EXPECT_EQ(ended, (std::vector<IInteractable*>{&magazine}));

  EXPECT_TRUE(group.Remove(&magazine));
  EXPECT_FALSE(group.Remove(&magazine));
  EXPECT_FALSE(group.Contains(&magazine));
  magazine.OnInteractionStart.Invoke(&magazine);  // no longer forwarded
  EXPECT_EQ(started.size(), 1u);
  EXPECT_FALSE(magazine.OnInteractionStart.HasHandlers());

  std::vector<IInteractable*> out(3, nullptr);
  group.CopyTo(out, 1);
  EXPECT_EQ(out, (std::vector<IInteractable*>{nullptr, &bolt, &trigger}));
  // Two members do not fit from index 2 of a vector of three, so the copy throws instead of
  // growing the vector.
  EXPECT_THROW(group.CopyTo(out, 2), ArgumentException);

  group.Clear();
  EXPECT_EQ(group.Count(), 0u);
  EXPECT_FALSE(bolt.OnInteractionStart.HasHandlers());
  EXPECT_FALSE(trigger.OnInteractionEnd.HasHandlers());
}

TEST(InteractableGroupTest, MembersAndGroupMayDieInEitherOrder) {
  FakeInteractable kept;
  auto doomed = std::make_unique<FakeInteractable>();
  auto group = std::make_unique<InteractableGroup>(std::initializer_list<IInteractable*>{&kept, doomed.get()});
  // The copy subscribes to the members on its own account, so it goes on forwarding after the
  // original group is destroyed.
  InteractableGroup copy = *group;
  doomed.reset();
  EXPECT_EQ(group->Count(), 1u);
  EXPECT_EQ(group->members(), (std::vector<IInteractable*>{&kept}));
  group->SetInteractable(false);
  EXPECT_FALSE(kept.enabled);
  EXPECT_EQ(kept.OnInteractionStart.HandlerCount(), 2u);  // the group and its copy
  group.reset();
  EXPECT_EQ(kept.OnInteractionStart.HandlerCount(), 1u);
  int forwarded = 0;
  copy.OnInteractionStart.Add([&](IInteractable*) { ++forwarded; });
  kept.OnInteractionStart.Invoke(&kept);
  EXPECT_EQ(forwarded, 1);
}

}  // namespace
}  // namespace fs::testing
