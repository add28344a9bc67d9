// Initialises a configured list of components one after another, at creation, before the first
// frame, or when told (CUSTOM, typically by an enclosing handler).
#pragma once

#include "core/Initializable.h"

namespace fs {

class InilizeHandler : public Component, public IInitializable<> {
  FS_COMPONENT(InilizeHandler)

 public:
  enum class InitMethod { ON_CREATE = 0, ON_FIRST_FRAME = 1, CUSTOM = 2 };

  InitMethod initTime = InitMethod::ON_CREATE;
  std::vector<Ref<Component>> initializables;  // each implements IInitializable<>

  bool Initialized() const override { return _initialized; }
  // Only Initialized guards this: a call while a run is in progress starts a second run.
  void Init() override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  Routine Run();
  bool _initialized = false;
};

}  // namespace fs
