// What the material explorer's pieces know of each other: a tile of a radio group (one open at a
// time), the pool that lends swatch panels to the open tile, and the explorer's applied state
// (decorators over the builder's colour and pattern builds).
#pragma once

#include <functional>
#include <memory>

#include "builder/MaterialBuilder.h"
#include "platform/core/Event.h"

namespace fs {

class ColorSwatchPanel;

class IColorSwatchPanelProvider {
 public:
  virtual ~IColorSwatchPanelProvider() = default;
  virtual ColorSwatchPanel* GetColorSwatchPanel() = 0;  // nullptr when the pool is empty
  virtual void ReturnColorSwatchPanel(ColorSwatchPanel* panel) = 0;
};

class IRadioTile {
 public:
  virtual ~IRadioTile() = default;
  virtual Event<IRadioTile*>& OnClick() = 0;
  virtual bool selected() const = 0;
  virtual bool interaction() const = 0;
  virtual void SetInteraction(bool on) = 0;
  virtual void SetSelected(bool selected, std::function<void()> onFinished) = 0;
};

// A colour build with the explorer's applied value: apply commits the live choice here, revert and
// closing go back to it. Everything else is the wrapped build's.
class ColorBuildDecorator : public IColorBuild {
 public:
  explicit ColorBuildDecorator(std::shared_ptr<IColorBuild> build) : _colorBuild(std::move(build)), _committed(_colorBuild->selected()) {}

  Event<int>& OnSelectionChanged() override { return _colorBuild->OnSelectionChanged(); }
  std::string propertyName() const override { return _colorBuild->propertyName(); }
  const ColorItems& colors() const override { return _colorBuild->colors(); }
  MeshRenderer* meshRenderer() const override { return _colorBuild->meshRenderer(); }
  int selected() const override { return _colorBuild->selected(); }
  void SetSelected(int selected) override { _colorBuild->SetSelected(selected); }
  bool dirty() const override { return _colorBuild->selected() != _committed; }
  void Save() override { _committed = _colorBuild->selected(); }
  void Revert() override { _colorBuild->SetSelected(_committed); }
  int committed() const { return _committed; }

 private:
  std::shared_ptr<IColorBuild> _colorBuild;
  int _committed;
};

class TextureBuildDecorator : public ITextureBuild {
 public:
  explicit TextureBuildDecorator(std::shared_ptr<ITextureBuild> build) : _textureBuild(std::move(build)), _committed(_textureBuild->Selected()) {}

  Event<int>& SelectionChanged() override { return _textureBuild->SelectionChanged(); }
  std::string PropertyName() const override { return _textureBuild->PropertyName(); }
  fs::MeshRenderer* MeshRenderer() const override { return _textureBuild->MeshRenderer(); }
  const TextureItems& Textures() override { return _textureBuild->Textures(); }
  int Selected() const override { return _textureBuild->Selected(); }
  void SetSelected(int selected) override { _textureBuild->SetSelected(selected); }
  bool dirty() const override { return _textureBuild->Selected() != _committed; }
  void Save() override { _committed = _textureBuild->Selected(); }
  void Revert() override { _textureBuild->SetSelected(_committed); }
  int committed() const { return _committed; }

 private:
  std::shared_ptr<ITextureBuild> _textureBuild;
  int _committed;
};

}  // namespace fs
