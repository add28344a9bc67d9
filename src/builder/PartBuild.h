// PartBuild: the base of every part builder on a gun model. Each one owns one customisable aspect
// (which variant is fitted, which material a renderer wears, its colours) and can be saved and
// reverted to the saved state.
#pragma once

#include "builder/BuilderContracts.h"
#include "platform/core/Component.h"

namespace fs {

class PartBuild : public Component, public IGunPartBuild {
 public:
  PartBuild() = default;
  PartBuild(const PartBuild& other) : Component(other) {}  // the owner is set again on the copy

  Object* Extra() const override { return _extra.Get(); }
  void SetExtra(Object* extra) override { _extra = extra; }

 private:
  Ref<Object> _extra;
};

}  // namespace fs
