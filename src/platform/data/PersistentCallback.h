// Persistent callbacks: wiring configured in data (button clicks, toggles, sliders, animation events)
// as a target component, the name of one of its registered operations and an optional argument.
#pragma once

#include <string>
#include <vector>

#include "platform/data/TypeRegistry.h"

namespace fs {

struct PersistentCallback {
  Ref<Component> target;
  std::string operation;
  CallArgument argument;  // empty: the operation takes none, or gets the caller's value

  // Calls the operation; the configured argument wins over `value`. A destroyed target does nothing.
  // Returns false when nothing was called.
  bool Invoke(const CallArgument& value = {}) const;
};

// A configured list of callbacks (a std::vector<PersistentCallback> field), called in order.
inline void InvokeAll(const std::vector<PersistentCallback>& calls, const CallArgument& value = {}) {
  for (const PersistentCallback& c : calls) c.Invoke(value);
}

}  // namespace fs
