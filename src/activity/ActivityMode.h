// The activity modes a gun or soldier scene can be in, and what must be settled before leaving one.
#pragma once

#include <cstdint>
#include <functional>

namespace fs {

enum class Mode : int32_t { InspectMode = 0, SimulationMode = 1, BuildMode = 2, Other = 3, None = 4 };
const char* ModeName(Mode mode);

// Something to settle (unsaved changes, say) before the scene may be left; calls onComplete once done.
class IResolve {
 public:
  virtual ~IResolve() = default;
  virtual void Resolve(std::function<void()> onComplete) = 0;
};

}  // namespace fs
