// Scenario commands on a gun's mechanism trace, kept apart from the runner so that they move into its
// command table as they are:
//   print trace PATH                      one line {"trace":PATH,"events":[...]}
//   expect trace PATH COUNT EVENT [VALUE]  exactly COUNT events of that kind (and value) so far
//   clear trace PATH                      forgets the events so far
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace fs {

class SceneObject;

struct TraceCommandResult {
  enum Kind { Ok, Failed, ScriptMistake } kind = Ok;
  std::string message;
};

// `args` are the words after PATH. The trace is the one of the gun `object` belongs to.
TraceCommandResult PrintTrace(SceneObject& object, const std::string& path, std::ostream& out);
TraceCommandResult ExpectTrace(SceneObject& object, const std::vector<std::string>& args);
TraceCommandResult ClearTrace(SceneObject& object);

}  // namespace fs
