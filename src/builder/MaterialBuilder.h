// MaterialBuilder: recolours and re-patterns one material of a fitted part (one colour choice per
// colour property, one pattern choice), applied to the renderer at once so the gun shows it live.
// A fitted variant brings it as an extra; the material explorer edits it.
#pragma once

#include "builder/PartBuild.h"

namespace fs {

// Outline only: the colour and texture builds are still to be written.
class MaterialBuilder : public PartBuild, public IExtraPart {
  FS_COMPONENT(MaterialBuilder)

 public:
  bool dirty() const override { return false; }
  void Save() override {}
  void Revert() override {}
};

}  // namespace fs
