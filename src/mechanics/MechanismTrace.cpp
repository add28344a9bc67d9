/*
 * Stamps mechanism events with the game time and the part's object name, appends them to the trace
 * found through the part's parents, and writes a single event as JSON. Parts without a trace
 * record nothing.
 */
#include "mechanics/MechanismTrace.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

MechanismTrace* MechanismTrace::Of(const Component& part) { return part.sceneObject().GetComponentInParent<MechanismTrace>(); }

void MechanismTrace::Record(const Component& part, std::string event, std::string value, float position) {
  if (MechanismTrace* trace = Of(part))
    trace->Append({Time::time(), part.sceneObject().name(), std::move(event), std::move(value), position});
}

void MechanismTrace::Append(TraceEvent e) {
  // A capacity of 0 or less switches the trimming off; a lowered capacity takes effect at the next
  // append.
  _events.push_back(std::move(e));
  while (capacity > 0 && _events.size() > static_cast<size_t>(capacity)) _events.pop_front();
}

std::string MechanismTrace::ToJson(const TraceEvent& e) {
  auto six = [](double v) { return std::round(v * 1e6) / 1e6; };
  nlohmann::ordered_json j{{"t", six(e.time)}, {"part", e.part}, {"event", e.event}, {"value", e.value}};
  // NaN marks an event without a position, so the key is left out.
  if (!std::isnan(e.position)) j["position"] = six(e.position);
  return j.dump();
}

FS_REGISTER_COMPONENT(MechanismTrace) {
  type.Field("capacity", &MechanismTrace::capacity);
  type.Operation("Clear", &MechanismTrace::Clear);
}

}  // namespace fs
