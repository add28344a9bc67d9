// Scenario commands about the look of objects: placing a template under a name, switching objects
// on and off, colours, textures and sprites, the state-change notice that commits a look, and
// preference values written as a damaged save would leave them (docs/scenarios.md).
#pragma once

#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs {

class SceneObject;

struct LookCommandError : std::runtime_error {
  LookCommandError(const std::string& message, bool scriptMistake) : std::runtime_error(message), scriptMistake(scriptMistake) {}
  bool scriptMistake;  // the line itself is wrong, rather than the game
};

struct LookCommandContext {
  std::function<SceneObject&(const std::string& path)> object;  // fails when nothing is there
  std::ostream& out;
};

// false when the line is none of these commands.
bool RunLookCommand(const std::vector<std::string>& words, const std::vector<std::string>& rest, const LookCommandContext& context);

}  // namespace fs
