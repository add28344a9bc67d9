// MaterialBuilder: recolours and re-patterns one material of a fitted part (one colour choice per
// colour property, one pattern choice), applied to the renderer at once so the gun shows it live.
// A fitted variant brings it as an extra; the material explorer edits it. Colour and pattern items
// are wrapped per gun, so a pattern unlocked on one gun stays locked on the others.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "builder/PartBuild.h"
#include "economy/ColorItems.h"
#include "platform/core/Event.h"
#include "platform/render/Renderers.h"

namespace fs {

// One colour choice for one colour property of a renderer's material.
class IColorBuild : public IDirty, public ISaveable, public ISaveAndRevertable {
 public:
  virtual Event<int>& OnSelectionChanged() = 0;
  virtual std::string propertyName() const = 0;
  virtual const ColorItems& colors() const = 0;
  virtual MeshRenderer* meshRenderer() const = 0;
  virtual int selected() const = 0;
  // Recolours the renderer (always, even when unchanged); raises OnSelectionChanged on a change.
  virtual void SetSelected(int selected) = 0;
};

// The pattern choice for one texture property.
class ITextureBuild : public IDirty, public ISaveable, public ISaveAndRevertable {
 public:
  virtual Event<int>& SelectionChanged() = 0;
  virtual std::string PropertyName() const = 0;
  virtual fs::MeshRenderer* MeshRenderer() const = 0;
  virtual const TextureItems& Textures() = 0;
  virtual int Selected() const = 0;
  virtual void SetSelected(int selected) = 0;
};

// The renderer's own copy of its material, made from what it shows (its asset when it never drew).
Material* OwnMaterialOf(fs::MeshRenderer* renderer);
// What the renderer shows: its material, or its asset's before it first drew; nullptr for none.
const Material* ShownMaterialOf(const fs::MeshRenderer* renderer);

class MaterialBuilder : public PartBuild, public IExtraPart {
  FS_COMPONENT(MaterialBuilder)

 public:
  class ColorBuild : public IColorBuild {
   public:
    ColorBuild(fs::MeshRenderer* renderer, std::string property, ColorItems colors, int selected)
        : _meshRenderer(renderer), _propertyName(std::move(property)), _colors(std::move(colors)),
          confirmedSelected(selected), _selected(selected) {}

    Event<IColorBuild*> OnSaved;

    Event<int>& OnSelectionChanged() override { return _onSelectionChanged; }
    std::string propertyName() const override { return _propertyName; }
    const ColorItems& colors() const override { return _colors; }
    fs::MeshRenderer* meshRenderer() const override { return _meshRenderer.Get(); }
    Material* material() const { return OwnMaterialOf(_meshRenderer.Get()); }
    int selected() const override { return _selected; }
    void SetSelected(int selected) override;
    bool dirty() const override { return confirmedSelected != _selected; }
    void Save() override;
    void Revert() override { SetSelected(confirmedSelected); }

   private:
    Event<int> _onSelectionChanged;
    Ref<fs::MeshRenderer> _meshRenderer;
    std::string _propertyName;
    ColorItems _colors;

   public:
    int confirmedSelected;

   private:
    int _selected;
  };

  class MyTextureBuild : public ITextureBuild {
   public:
    MyTextureBuild(std::string property, std::vector<TextureItem> configured, fs::MeshRenderer* renderer, int selected)
        : _propertyName(std::move(property)), __textures(std::move(configured)), _meshRenderer(renderer),
          confirmedSelected(selected), _selected(selected) {}

    Event<int>& SelectionChanged() override { return _selectionChanged; }
    std::string PropertyName() const override { return _propertyName; }
    fs::MeshRenderer* MeshRenderer() const override { return _meshRenderer.Get(); }
    // The items in use; the configured ones converted once when none were set.
    const TextureItems& Textures() override;
    void SetTextures(TextureItems items) { _textures = std::move(items); }
    int Selected() const override { return _selected; }
    void SetSelected(int selected) override;
    bool dirty() const override { return confirmedSelected != _selected; }
    void Save() override { confirmedSelected = _selected; }
    void Revert() override { SetSelected(confirmedSelected); }

   private:
    Event<int> _selectionChanged;
    std::string _propertyName;
    std::vector<TextureItem> __textures;
    Ref<fs::MeshRenderer> _meshRenderer;

   public:
    int confirmedSelected;

   private:
    int _selected;
    std::optional<TextureItems> _textures;
  };

  // Configured (none: the catalogue's defaults).
  Ref<ColorPropertyGroup> colorPropertyGroup;
  Ref<PropertyAndTextureGroupScriptable> propertyAndTextureGroupScriptable;
  // Set by the material-variant builder, or configured.
  Ref<fs::MeshRenderer> meshRenderer;
  Ref<MaterialAsset> sampleMaterial;

  MaterialBuilder() = default;
  // A copy keeps the configuration and builds its own lists on first use.
  MaterialBuilder(const MaterialBuilder& other)
      : PartBuild(other),
        IExtraPart(other),
        colorPropertyGroup(other.colorPropertyGroup),
        propertyAndTextureGroupScriptable(other.propertyAndTextureGroupScriptable),
        meshRenderer(other.meshRenderer),
        sampleMaterial(other.sampleMaterial) {}

  bool Initialized() const { return _initialized; }
  // Builds the colour builds, then the texture build, once. Throws InvalidOperationException when
  // the owner (Extra) is not a gun.
  void Init();

  // Shared: every holder sees the same builds (selection and subscriptions).
  std::vector<std::shared_ptr<IColorBuild>> colorBuilds();
  std::shared_ptr<ITextureBuild> textureBuild();

  bool dirty() const override;
  // Saves every changed choice; a pattern still locked for this gun is put back instead.
  void Save() override;
  void Revert() override;
  // Saving or reverting the builder (a saved gun, or "No" to the save question).
  Event<MaterialBuilder*> OnSavedOrReverted;

  // The index of the item nearest (by red, green and blue) to the property's colour on the
  // renderer's material; the first of equal distances wins, and an empty list gives 0.
  int GetSelectedColorIndex(const std::string& propertyName, const ColorItems& colors) const;

 private:
  std::shared_ptr<IItem> OwningGun() const;
  void BuildColorBuilds(const std::shared_ptr<IItem>& gun);
  void BuildTextureBuild(const std::shared_ptr<IItem>& gun);
  int InitialTextureIndex(const std::string& property, const TextureItems& textures) const;

  bool _initialized = false;
  std::vector<std::shared_ptr<ColorBuild>> _colorBuilds;
  std::shared_ptr<MyTextureBuild> _textureBuild;
};

}  // namespace fs
