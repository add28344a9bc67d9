// The scenario runner against a small game: quoting, calls, settings, and how failures are reported.
#include <gmock/gmock.h>

#include <sstream>

#include "app/scenario/ScenarioRunner.h"
#include "platform/data/SceneManager.h"
#include "platform/data/DataFixture.h"  // tests/ is on the include path

namespace fs::testing {
namespace {

using ::testing::HasSubstr;

class ScenarioRunnerTest : public DataTest {
 protected:
  ScenarioRunnerTest() {
    Write("scenes/build.json", R"({"scenes": [{"name": "Gun Activity", "file": "scenes/Gun.json"}]})");
    Write("scenes/Gun.json", R"({"scene": "Gun Activity", "objects": [
      {"name": "Main Camera", "components": [{"type": "Probe", "fields": {"count": 2, "label": "cam"}}]}]})");
  }
  int Run(const std::string& script) {
    out.str("");
    err.str("");
    std::istringstream in(script);
    ScenarioRunner runner(world, scenes, out, err);
    return runner.Run(in, "t.scenario");
  }
  SceneManager scenes{world, *resources};
  std::ostringstream out, err;
};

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
  auto* p = SceneObject::Find("Main Camera")->GetComponent<Probe>();
  EXPECT_EQ(p->said, "hello there");
  EXPECT_EQ(p->pings, 1);
  EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b c"}));
  EXPECT_EQ(out.str(), "{\"object\":\"Main Camera\",\"type\":\"Probe\",\"field\":\"label\",\"value\":\"cam\"}\n");
}

struct FailCase {
  const char* script;
  int code;
  const char* message;
};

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
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(c.script), c.code);
    EXPECT_THAT(err.str(), HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace fs::testing
