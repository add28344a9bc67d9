// ITaskCompleted: something that ends an operation it started, such as the fire button being let go.
#pragma once

#include "platform/core/Event.h"

namespace fs {

class ITaskCompleted {
 public:
  virtual ~ITaskCompleted() = default;
  Event<ITaskCompleted*> OnComplete;
};

}  // namespace fs
