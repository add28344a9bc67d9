// The scenario runner against a small game: quoting, calls, settings, and how failures are reported.
#include <gmock/gmock.h>

#include <sstream>

#include "scenarios/ScenarioFixture.h"  // tests/ is on the include path

namespace fs::testing {
namespace {

using ::testing::HasSubstr;

// Run plays a script and returns its exit code, and the text it collects in err is shown if that
// code is not 0. The comment and the blank line cost nothing. "load Gun Activity" needs no quotes
// because the scene name is the last argument, while "Main Camera" is quoted because more words
// follow it.
TEST_F(ScenarioRunnerTest, RunsCommandsWithQuotedNames) {
  EXPECT_EQ(Run("# comment\n\nload Gun Activity\nexpect scene \"Gun Activity\"\n"
                "expect field \"Main Camera\" Probe count 2\n"
                "call \"Main Camera\" Probe Say \"hello there\"\n"
                "call \"Main Camera\" Probe SetSpeed 2.5\n"
                "call \"Main Camera\" Probe Ping\n"
                "set field \"Main Camera\" Probe names [\"a\", \"b c\"]\n"
                "print field \"Main Camera\" Probe label\n"
                "expect field \"Main Camera\" Probe speed 2.5\n"),
            0)
      << err.str();
  // The results are read from the live component, not from the script's own output, so a call that
  // was accepted but never reached the Probe would show up here.
  auto* p = SceneObject::Find("Main Camera")->GetComponent<Probe>();
  EXPECT_EQ(p->said, "hello there");
  EXPECT_EQ(p->pings, 1);
  EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b c"}));
  // The comparison is exact, so it also checks that load, expect, call and set write nothing to
  // standard output when they succeed.
  EXPECT_EQ(out.str(), "{\"object\":\"Main Camera\",\"type\":\"Probe\",\"field\":\"label\",\"value\":\"cam\"}\n");
}

// One failing script. Code 1 means the script was well formed but the game did not match it, such
// as a wrong value, an absent object or an unknown scene. Code 2 means that the command itself
// could not be used, such as a bad argument, an unknown operation or an unclosed quote.
struct FailCase {
  const char* script;
  int code;
  const char* message;
};

// The two-line scripts start with a load that succeeds, so the reported number has to be 2, the
// line that failed, and not just the first line.
TEST_F(ScenarioRunnerTest, FailuresNameTheLine) {
  const FailCase cases[] = {
      {"load #0\nexpect field \"Main Camera\" Probe count 3\n", 1, "t.scenario:2: expected 3, got 2"},
      {"load #0\nexpect active Nobody true\n", 1, "t.scenario:2: no object at 'Nobody'"},
      {"load Elsewhere\n", 1, "t.scenario:1: load failed: no scene named 'Elsewhere'"},
      {"load #0\ncall \"Main Camera\" Probe Pong\n", 2, "t.scenario:2: Probe has no operation 'Pong'"},
      {"load #0\ncall \"Main Camera\" Probe SetSpeed \"fast\"\n", 2, "t.scenario:2: Operation 'SetSpeed' takes a number"},
      {"load #0\nset field \"Main Camera\" Probe count \"x\"\n", 2, "t.scenario:2: scenario: object 'Main Camera', field 'Probe.count': expected an integer"},
      {"frames -1\n", 2, "t.scenario:1: a frame count is a whole number"},
      {"date 2026-13-01\n", 2, "t.scenario:1: a date is YYYY-MM-DD"},
      {"expect \"open\n", 2, "t.scenario:1: unclosed quote"},
      {"answer permission CAMERA sometimes\n", 2, "t.scenario:1: usage: answer permission NAME allowed|denied|never"},
      {"answer permission CAMERA\n", 2, "t.scenario:1: usage: answer permission NAME allowed|denied|never"},
      {"expect files photos []\n", 2, "t.scenario:1: unknown folder 'photos' (data, cache or pictures)"},
  };
  for (const FailCase& c : cases) {
    // The rows share one loop, so the trace is what tells which script a failed expectation
    // belongs to.
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(c.script), c.code);
    EXPECT_THAT(err.str(), HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace fs::testing

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"

namespace fs::testing {
namespace {

// What the game saw of the pointer, frame by frame.
class PointerScenarioTest : public ScenarioRunnerTest {
 protected:
  // Input is static state that outlives a test, so it is cleared before the first frame. In the
  // hook, NewFrame comes before touches(): the snapshot must hold the phases of the frame that is
  // starting, not those left from the frame before. Keep this order, as the tests below count
  // frames by index.
  PointerScenarioTest() {
    Input::Reset();
    world.beforeFrameHooks.push_back([this] {
      Input::NewFrame();
      frames.push_back(Input::touches());
    });
  }
  // Cleared again so that a finger still down at the end of one test is not seen by the next.
  ~PointerScenarioTest() override { Input::Reset(); }
  // The outer index is the frame since the last clear(), the inner one the finger.
  std::vector<std::vector<Touch>> frames;
};

// Move i of a drag over 4 frames stands at i/4 of the way. Frame 2 is therefore halfway: 100 + 100
// * 2/4 = 150 across and 100 + 50 * 2/4 = 125 down. Frame 4 reaches the end point and frame 5, the
// release, stays on it.
TEST_F(PointerScenarioTest, TouchDragAndPinchMoveTheFingersAsAPlayerWould) {
  // The exact count that follows also depends on load running no frame of its own.
  ASSERT_EQ(Run("load #0\ndrag 100 100 200 150 4\n"), 0) << err.str();
  // press, four moves, release: six frames of one finger from (100, 100) to (200, 150)
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(frames[0].at(0).phase, TouchPhase::Began);
  EXPECT_TRUE(frames[0][0].position == (Vector2{100, 100}));
  EXPECT_TRUE(frames[2][0].position == (Vector2{150, 125}));
  EXPECT_EQ(frames[5].at(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(frames[5][0].position == (Vector2{200, 150}));

  // The hook keeps appending over several runs, so each gesture needs an empty list for its
  // indices to start at 0.
  frames.clear();
  ASSERT_EQ(Run("pinch 640 360 2 4\n"), 0) << err.str();
  ASSERT_EQ(frames.size(), 6u);
  ASSERT_EQ(frames[0].size(), 2u);
  // Measures the distance between the fingers, which makes the check independent of the direction
  // in which the pinch lays them out.
  auto spread = [](const std::vector<Touch>& t) { return Vector2::Distance(t[0].position, t[1].position); };
  EXPECT_NEAR(spread(frames[0]), 100, 1e-3f);
  // A factor of 2 doubles the starting distance of 100 by the last move, frame 4. Frame 5 is the
  // release.
  EXPECT_NEAR(spread(frames[4]), 200, 1e-3f);
  EXPECT_EQ(frames[5][0].phase, TouchPhase::Ended);

  frames.clear();
  ASSERT_EQ(Run("touch 10 20\n"), 0) << err.str();
  EXPECT_EQ(frames.size(), 2u);
  // Three of the four coordinates make a malformed command, hence 2. The drag on Nobody below is
  // well formed and fails on the game's side, hence 1.
  EXPECT_EQ(Run("drag 1 2 3\n"), 2);
  EXPECT_THAT(err.str(), HasSubstr("usage: drag X1 Y1 X2 Y2 [FRAMES]"));
  EXPECT_EQ(Run("drag object Nobody 5 5\n"), 1);
}

TEST_F(ScenarioRunnerTest, PrintSoundTellsWhetherThePlayerHearsIt) {
  // 4096 samples at 1024 a second on one channel. The clip must outlast the single frame run
  // below, or "playing" would turn false for a reason this test is not about.
  AudioClip clip("tone", 1, 1024, std::vector<float>(4096, 0.5f));  // four seconds
  auto& speaker = SceneObject::Create("Speaker").AddComponent<AudioSource>();
  speaker.playOnAwake = false;
  speaker.clip = &clip;
  speaker.volume = 0.5f;
  speaker.Play();
  // Pausing leaves "playing" true and turns only "heard" false. The last print follows resume with
  // no frame between, so the sound must count as heard at once.
  ASSERT_EQ(Run("print sound Speaker\npause\nframes 1\nprint sound Speaker\nresume\nprint sound Speaker\n"), 0) << err.str();
  const std::string heard = R"({"sound":"Speaker","clip":"tone","playing":true,"volume":0.5,"mute":false,"heard":true})";
  const std::string held = R"({"sound":"Speaker","clip":"tone","playing":true,"volume":0.5,"mute":false,"heard":false})";
  EXPECT_EQ(out.str(), heard + "\n" + held + "\n" + heard + "\n");

  // Mute silences the source without stopping it, so it is checked apart from Stop() below.
  speaker.mute = true;
  ASSERT_EQ(Run("print sound Speaker\n"), 0) << err.str();
  EXPECT_THAT(out.str(), HasSubstr(R"("mute":true,"heard":false})"));
  speaker.Stop();
  ASSERT_EQ(Run("print sound Speaker\n"), 0) << err.str();
  EXPECT_THAT(out.str(), HasSubstr(R"("playing":false,)"));

  EXPECT_EQ(Run("load #0\nprint sound \"Main Camera\"\n"), 1);
  EXPECT_THAT(err.str(), HasSubstr("t.scenario:2: 'Main Camera' has no AudioSource"));
}

}  // namespace
}  // namespace fs::testing
