// MechanismTrace: the one record of a gun's mechanism events, in game time. It sits on the gun's
// root; every part under it appends what it does (bolt state and position, feed, chamber, extract,
// eject, magazine, trigger, selector). Tests, scenarios and the fire-cycle plot read it.
#pragma once

#include <cmath>
#include <deque>
#include <string>

#include "platform/core/Component.h"

namespace fs {

struct TraceEvent {
  double time = 0;       // game time of the frame
  std::string part;      // the part's object name
  std::string event;     // "state", "feed", "chamber", "extract", "eject", "magazine", "trigger", "selector"
  std::string value;     // the state, the thrown kind ("round" / "case"), the trigger or magazine step, the mode
  float position = NAN;  // the bolt's normalized travel, where it matters
};

class MechanismTrace : public Component {
  FS_COMPONENT(MechanismTrace)

 public:
  int capacity = 4096;  // oldest events go first, so a long game does not grow it

  // The trace of the gun `part` belongs to, or nullptr when it has none.
  static MechanismTrace* Of(const Component& part);
  // Appends to the trace of the part's gun, if there is one.
  static void Record(const Component& part, std::string event, std::string value, float position = NAN);

  void Append(TraceEvent e);
  const std::deque<TraceEvent>& events() const { return _events; }
  void Clear() { _events.clear(); }

  // {"t":..,"part":..,"event":..,"value":..[,"position":..]}, six decimals.
  static std::string ToJson(const TraceEvent& e);

 private:
  std::deque<TraceEvent> _events;
};

}  // namespace fs
