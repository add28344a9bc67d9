// The scenario runner: a line-based script (docs/scenarios.md) that drives the running game the way
// a person would and prints what it observes as JSON lines. A failed expectation names its line.
// Each command is one entry of the command table: its name, usage, a line of help and its handler.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace fs {

class World;
class SceneManager;
namespace scenario {
class ScriptLine;
}

class ScenarioRunner {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // What a command's handler works on.
  struct Game {
    World& world;
    SceneManager& scenes;
    std::ostream& out;
  };
  struct Command {
    std::string_view name;   // the leading words that pick it: "load", "print scene"
    std::string_view usage;  // as docs/scenarios.md lists it; words not in [brackets] are required
    std::string_view help;   // one line
    void (*run)(Game& game, const scenario::ScriptLine& line);
  };

  // Every command, in the order `help` lists them.
  static std::span<const Command> Commands();
  // The command a line's leading words name (the longest match); nullptr when none does.
  static const Command* Find(const scenario::ScriptLine& line);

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
