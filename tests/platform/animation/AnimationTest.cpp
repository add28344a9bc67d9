/*
 * Drives clip playback and state machines with fixed time steps and checks poses, events and
 * states against hand-computed values. The fixture writes the JSON in kAssets to a temporary
 * directory and opens it through Resources, so clips and controllers are loaded by name as from
 * real data. Tests then build small objects whose child names match the curve paths, attach a
 * player or an animator, and advance the world with Step. Events come back through Kicker, which
 * logs each call with its frame number.
 */
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/TestWorld.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace fs::testing {
namespace {

// Receives animation events.
class Kicker : public Component {
  FS_COMPONENT(Kicker)

 public:
  std::vector<std::string> calls;
  void Kick(int strength) { calls.push_back("Kick" + std::to_string(strength) + "@" + std::to_string(Time::frameCount())); }
  void Done() { calls.push_back("Done@" + std::to_string(Time::frameCount())); }
};

// The operation names have to equal the functionName strings in the clips, since the events in the
// JSON name their target only by text.
FS_REGISTER_COMPONENT(Kicker) { type.Operation("Kick", &Kicker::Kick).Operation("Done", &Kicker::Done); }

// A recoil clip: the slide goes back 0.05 over 0.1 s and returns by 0.2 s; a kick event at 0.05 s and
// one at the end. A looping idle sway, and a controller Idle -> Fire on a trigger, Fire -> Idle at its end.
const char* kAssets = R"({
  "assets": [
    {"name": "Recoil", "type": "AnimationClip", "fields": {
      "curves": [{"path": "slide", "property": "localPosition.z", "curve": [[0, 0], [0.1, -0.05], [0.2, 0]]},
                 {"path": "", "property": "localEulerAngles.x", "curve": [[0, 0], [0.1, -10], [0.2, 0]]}],
      "events": [{"time": 0.05, "functionName": "Kick", "parameter": "Int", "intParameter": 3},
                 {"time": 0.2, "functionName": "Done"}]}},
    {"name": "Sway", "type": "AnimationClip", "fields": {"wrapMode": "Loop",
      "curves": [{"path": "", "property": "localPosition.y", "curve": [[0, 0], [0.5, 1], [1, 0]]}],
      "events": [{"time": 0.5, "functionName": "Done"}]}},
    {"name": "SlideIn", "type": "AnimationClip", "fields": {
      "curves": [{"path": "", "property": "anchoredPosition.x", "curve": [[0, -300], [0.5, 20]]},
                 {"path": "panel", "property": "anchoredPosition.y", "curve": [[0, 0], [0.5, 40]]}]}},
    {"name": "BigSway", "type": "AnimationClip", "fields": {"wrapMode": "Loop",
      "curves": [{"path": "", "property": "localPosition.y", "curve": [[0, 0], [0.5, 5], [1, 0]]}]}},
    {"name": "Gun", "type": "AnimatorController", "fields": {
      "parameters": [{"name": "fire", "type": "Trigger"}, {"name": "mode", "type": "Int", "defaultInt": 1}],
      "states": [{"name": "Idle", "motion": "Sway"}, {"name": "Fire", "motion": "Recoil", "speed": 2}],
      "defaultState": "Idle",
      "transitions": [{"from": "Idle", "to": "Fire", "conditions": [{"parameter": "fire", "mode": "If"}]},
                      {"from": "Fire", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}},
    {"name": "BigGun", "type": "AnimatorOverrideController", "fields": {
      "runtimeAnimatorController": "Gun", "overrides": [{"original": "Sway", "replacement": "BigSway"}]}}
  ]
})";

// Each test gets its own asset directory and Resources on top of the test world.
class AnimationTest : public WorldTest {
 protected:
  AnimationTest() {
    // The process id keeps test processes running in parallel out of each other's directory.
    root = std::filesystem::temp_directory_path() / ("fs_anim_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Resources is constructed.
    std::ofstream(root / "data" / "anim.json") << kAssets;
    resources = std::make_unique<Resources>(root);
  }
  // The framework runs TearDown before this destructor, so resources is already gone when its
  // directory is deleted.
  ~AnimationTest() override { std::filesystem::remove_all(root); }
  void TearDown() override {
    // The base teardown goes first, while the clips handed to players and animators are still
    // loaded.
    WorldTest::TearDown();
    resources.reset();
  }
  // Builds the object the clips expect: a child named "slide" for the curve with that path, and a
  // Kicker on the root, where the empty path also points.
  SceneObject& Gun() {
    auto& gun = SceneObject::Create("gun");
    SceneObject::Create("slide", &gun.transform());
    gun.AddComponent<Kicker>();
    return gun;
  }
  std::filesystem::path root;
  std::unique_ptr<Resources> resources;
};

TEST_F(AnimationTest, ClipPosesThroughItsKeysFiresEventsOnceAndRewindsAtTheEnd) {
  auto* recoil = resources->Load<AnimationClip>("Recoil");
  ASSERT_NE(recoil, nullptr);
  EXPECT_FLOAT_EQ(recoil->Length(), 0.2f);
  SceneObject& gun = Gun();
  auto& player = gun.AddComponent<Animation>();
  player.AddClip(recoil, "Recoil");
  ASSERT_TRUE(player.Play("Recoil"));
  Transform& slide = *gun.transform().Find("slide");

  Step(3, 0.025f);  // t = 0.075
  EXPECT_NEAR(slide.localPosition().z, recoil->curves[0].curve.Evaluate(0.075f), 1e-5f);
  EXPECT_LT(slide.localPosition().z, -0.03f);
  // Euler angles read back in the range 0 to 360, so a negative curve value such as -5 shows up as
  // 355.
  EXPECT_NEAR(gun.transform().localEulerAngles().x, 360 + recoil->curves[1].curve.Evaluate(0.075f), 1e-2f);
  // A reference, not a copy: the checks after the next steps see the events added by then.
  auto& kicks = gun.GetComponent<Kicker>()->calls;
  EXPECT_EQ(kicks, std::vector<std::string>{"Kick3@2"});  // 0.05 s is passed in frame 2

  Step(5, 0.025f);  // past the end
  EXPECT_EQ(kicks.size(), 2u);
  EXPECT_EQ(kicks.back(), "Done@8");  // 8 x 0.025 s reaches the end
  EXPECT_FALSE(player.isPlaying());
  EXPECT_FLOAT_EQ(player["Recoil"]->time, 0);  // rewound, the pose left at the end
  EXPECT_NEAR(slide.localPosition().z, 0, 1e-5f);
}

TEST_F(AnimationTest, PlayKeepsASetTimeStopRewindsAndLoopsWrapWithTheirEvents) {
  SceneObject& gun = Gun();
  auto& player = gun.AddComponent<Animation>();
  player.AddClip(resources->Load<AnimationClip>("Recoil"), "Recoil");
  player.AddClip(resources->Load<AnimationClip>("Sway"), "Sway");
  player["Recoil"]->time = 0.1f;  // start at the kick's peak
  player.Play("Recoil");
  // No Step has run since Play, so Play itself must have posed the slide from the preset time.
  EXPECT_NEAR(gun.transform().Find("slide")->localPosition().z, -0.05f, 1e-5f);
  player.Stop();
  EXPECT_FLOAT_EQ(player["Recoil"]->time, 0);
  EXPECT_FALSE(player.IsPlaying("Recoil"));

  player.Play("Sway");
  Step(5, 0.25f);  // 1.25 s: wrapped once, event at 0.5 in each pass
  EXPECT_TRUE(player.IsPlaying("Sway"));
  EXPECT_NEAR(gun.transform().localPosition().y, 0.5f, 1e-4f);
  // The count of one also shows that starting Recoil at 0.1 s did not fire the Kick it skipped at
  // 0.05 s, and that Stop did not fire Done.
  EXPECT_EQ(gun.GetComponent<Kicker>()->calls.size(), 1u);
  Step(3, 0.25f);  // 2.0 s: the second pass's event
  EXPECT_EQ(gun.GetComponent<Kicker>()->calls.size(), 2u);
  EXPECT_FALSE(player.Play("Missing"));
}

TEST_F(AnimationTest, AnimatorTransitionsOnTriggerAndExitTime) {
  SceneObject& gun = Gun();
  // Kept inactive until the controller is assigned, so activation finds it set; the default state
  // and parameter values are checked below before a single Step.
  gun.SetActive(false);
  auto& animator = gun.AddComponent<Animator>();
  animator.controller = resources->Load<AnimatorController>("Gun");
  gun.SetActive(true);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
  EXPECT_EQ(animator.GetInteger("mode"), 1);

  Step(1, 0.25f);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-5f);
  animator.SetTrigger("fire");
  // This short step only takes the transition. Fire starts at 0 and does not also advance by 0.01
  // s, which at speed 2 would make the next check read 0.6 instead of 0.5.
  Step(1, 0.01f);
  AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(info.IsName("Fire"));
  EXPECT_FALSE(animator.GetBool("fire"));  // consumed
  Step(1, 0.05f);  // speed 2: 0.1 s of a 0.2 s clip
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);
  // The first step brings Fire to normalized time 1, its exit time; the second leaves a frame for
  // the transition.
  Step(2, 0.05f);  // reaches its end: back to Idle
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST_F(AnimationTest, OverrideControllerSwapsClips) {
  SceneObject& gun = Gun();
  gun.SetActive(false);
  auto& animator = gun.AddComponent<Animator>();
  animator.overrideController = resources->Load<AnimatorOverrideController>("BigGun");
  gun.SetActive(true);
  Step(2, 0.25f);
  // At 0.5 s BigSway peaks at 5 where Sway would give 1, so the height tells which clip played.
  EXPECT_NEAR(gun.transform().localPosition().y, 5.0f, 1e-4f);
  // Only the motion is swapped: the state keeps its name from the Gun controller.
  EXPECT_EQ(Animator::StringToHash("Idle"), animator.GetCurrentAnimatorStateInfo().shortNameHash);
}

TEST_F(AnimationTest, ClipMovesAWidgetByItsAnchoredPositionLeavingTheOtherAxis) {
  SceneObject& strip = SceneObject::Create("strip");
  RectTransform& rect = RectTransform::Ensure(strip);
  rect.anchoredPosition = {14, 100};
  // The name "panel" matches the path of the clip's second curve.
  RectTransform& panel = RectTransform::Ensure(SceneObject::Create("panel", &strip.transform()));
  panel.anchoredPosition = {7, 0};
  auto& player = strip.AddComponent<Animation>();
  player.AddClip(resources->Load<AnimationClip>("SlideIn"), "SlideIn");
  ASSERT_TRUE(player.Play("SlideIn"));
  Step(1, 0.25f);
  // Halfway through the 0.5 s clip: (-300 + 20) / 2 = -140 here, and (0 + 40) / 2 = 20 for the
  // panel. The axes without a curve keep the values set above.
  EXPECT_NEAR(rect.anchoredPosition.x, -140, 1e-3f);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 100);
  EXPECT_NEAR(panel.anchoredPosition.y, 20, 1e-3f);
  EXPECT_FLOAT_EQ(panel.anchoredPosition.x, 7);
  // Runs to 0.75 s, past the end, where the last key's value must remain.
  Step(2, 0.25f);
  EXPECT_NEAR(rect.anchoredPosition.x, 20, 1e-3f);
}

}  // namespace
}  // namespace fs::testing
