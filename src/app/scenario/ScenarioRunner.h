// The scenario runner: a line-based script (docs/scenarios.md) that drives the running game the way
// a person would and prints what it observes as JSON lines. A failed expectation names its line.
#pragma once

#include <iosfwd>
#include <string>

namespace fs {

class World;
class SceneManager;

class ScenarioRunner {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  ScenarioRunner(World& world, SceneManager& scenes, std::ostream& out, std::ostream& err)
      : _world(world), _scenes(scenes), _out(out), _err(err) {}

  // 0: every line ran and every expectation held; 1: an expectation failed; 2: the script is wrong.
  int Run(std::istream& script, const std::string& fileName);

 private:
  World& _world;
  SceneManager& _scenes;
  std::ostream& _out;
  std::ostream& _err;
};

}  // namespace fs
