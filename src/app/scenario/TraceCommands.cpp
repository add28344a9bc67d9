/*
 * Prints, counts and clears the events of the mechanism trace found around a scene object. Each
 * command looks the trace up anew through TraceOf and reports a missing one as Failed through
 * NoTrace. Outcomes travel in the returned TraceCommandResult, whose default value means Ok.
 */
#include "app/scenario/TraceCommands.h"

#include <algorithm>
#include <ostream>

#include "mechanics/MechanismTrace.h"
#include "platform/core/SceneObject.h"

namespace fs {

namespace {
// A trace found by the parent search wins over one found among the children.
MechanismTrace* TraceOf(SceneObject& object) {
  if (auto* t = object.GetComponentInParent<MechanismTrace>()) return t;
  return object.GetComponentInChildren<MechanismTrace>(true);
}
TraceCommandResult NoTrace(SceneObject& object) {
  return {TraceCommandResult::Failed, "'" + object.path() + "' belongs to no gun with a mechanism trace"};
}
}  // namespace

TraceCommandResult PrintTrace(SceneObject& object, const std::string& path, std::ostream& out) {
  MechanismTrace* trace = TraceOf(object);
  if (!trace) return NoTrace(object);
  out << "{\"trace\":\"" << path << "\",\"events\":[";
  bool first = true;
  for (const TraceEvent& e : trace->events()) {
    // The comma goes before each event but the first, so an empty trace prints "events":[].
    out << (first ? "" : ",") << MechanismTrace::ToJson(e);
    first = false;
  }
  out << "]}\n";
  return {};
}

TraceCommandResult ExpectTrace(SceneObject& object, const std::vector<std::string>& args) {
  if (args.size() < 2) return {TraceCommandResult::ScriptMistake, "usage: expect trace PATH COUNT EVENT [VALUE]"};
  int want = 0;
  try {
    size_t used = 0;
    want = std::stoi(args[0], &used);
    // stoi stops at the first odd character, so "3x" yields 3 with `used` at 1. The throw joins
    // stoi's own errors in the catch below.
    if (used != args[0].size() || want < 0) throw std::invalid_argument(args[0]);
  } catch (const std::exception&) {
    return {TraceCommandResult::ScriptMistake, "a count of events is a whole number, not '" + args[0] + "'"};
  }
  MechanismTrace* trace = TraceOf(object);
  if (!trace) return NoTrace(object);
  const std::string& event = args[1];
  // Without a value, events count whatever their value is. A COUNT of 0 asserts that no such event
  // is in the trace.
  const std::string* value = args.size() > 2 ? &args[2] : nullptr;
  auto got = std::count_if(trace->events().begin(), trace->events().end(),
                           [&](const TraceEvent& e) { return e.event == event && (!value || e.value == *value); });
  if (got != want)
    return {TraceCommandResult::Failed, "expected " + std::to_string(want) + " '" + event + (value ? " " + *value : "") +
                                            "' events, got " + std::to_string(got)};
  return {};
}

TraceCommandResult ClearTrace(SceneObject& object) {
  MechanismTrace* trace = TraceOf(object);
  if (!trace) return NoTrace(object);
  trace->Clear();
  return {};
}

}  // namespace fs
