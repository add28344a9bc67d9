// Base of the gun and the soldier: initialises its earlier dependencies, then itself (InitMe), then
// its later dependencies. The scene's manager calls Init() right after placing the object.
#pragma once

#include "core/Initializable.h"

namespace fs {

class ISceneBehaviour : public Component, public IInitializable<> {
 public:
  std::vector<Ref<Component>> _earlierInitializables;  // each implements IInitializable<>
  std::vector<Ref<Component>> _laterInitializables;

  bool Initialized() const override { return _initialized; }
  // Starts the set-up routine; there is no guard against repeated calls.
  void Init() override;

  std::vector<IInitializable<>*> earlierInitializables() const { return AsInitializables(_earlierInitializables); }
  std::vector<IInitializable<>*> laterInitializables() const { return AsInitializables(_laterInitializables); }

 protected:
  // The subclass's own set-up; the base ends at once.
  virtual Routine InitMe();
  void SetInitialized(bool value) { _initialized = value; }

 private:
  Routine SetUp();
  bool _initialized = false;
};

}  // namespace fs
