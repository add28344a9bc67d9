// What the build panel needs of the build-slot panel, which lives in a library above this one: to
// open it, and to hear when it closes.
#pragma once

#include "platform/core/Event.h"

namespace fs {

class ILoadSavePanel {
 public:
  virtual ~ILoadSavePanel() = default;
  virtual void Open() = 0;
  virtual Event<>& OnExitEvent() = 0;  // raised whenever the panel closes
};

}  // namespace fs
