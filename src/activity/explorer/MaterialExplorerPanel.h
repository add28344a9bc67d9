// The material explorer: the bottom-strip panel of build mode that edits the material builder of the
// fitted variant (a ring of colour tiles, pattern arrows, apply, revert and unlock).
#pragma once

#include <functional>

#include "activity/BottomStrip.h"
#include "platform/core/Component.h"
#include "ui/ShowHideable.h"

namespace fs {

class MaterialBuilder;

// Outline only: shows and hides and holds its builder; the tiles and swatches are still to be written.
class MaterialExplorerPanel : public Component, public IShowHideable, public IBottomClearable {
  FS_COMPONENT(MaterialExplorerPanel)

 public:
  fs::MaterialBuilder* MaterialBuilder() const { return _materialBuilder; }
  void SetMaterialBuilder(fs::MaterialBuilder* builder) { _materialBuilder = builder; }

  bool Showing() const override;
  void Show(bool animate, std::function<void()> onFinished) override;
  void Hide(bool animate, std::function<void()> onFinished) override;

 private:
  fs::MaterialBuilder* _materialBuilder = nullptr;
};

}  // namespace fs
