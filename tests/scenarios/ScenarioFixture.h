// A small game to run scenario lines against: one scene, "Gun Activity", with a probe on its camera.
#pragma once

#include <sstream>
#include <string>

#include "app/scenario/ScenarioRunner.h"
#include "platform/data/DataFixture.h"
#include "platform/data/SceneManager.h"

namespace fs::testing {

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

}  // namespace fs::testing
