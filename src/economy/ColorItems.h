// Colour and camouflage-texture items and their configured sets (data assets): swatch groups,
// colour groups per material property, and texture groups.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/Items.h"
#include "platform/core/Object.h"
#include "platform/data/DataAsset.h"

namespace fs {

class ColorItem : public IColorItem {
 public:
  std::string _id;  // empty: built from the colour
  bool _preLocked = false;
  std::string _name;
  Color _color;
  fs::LockDetails _lockDetails;

  // "R:{r}G:{g}B:{b}" with the floats' shortest text when no id is configured.
  std::string Id() const override;
  std::string Name() const override { return _name; }
  bool Locked() const override { return _preLocked; }
  void SetLocked(bool) override {}
  const fs::LockDetails* LockDetails() const override { return &_lockDetails; }
  Color color() const override { return _color; }
};

class TextureItem : public ITextureItem {
 public:
  std::string _id;  // empty: the texture's name
  bool _preLocked = false;
  std::string _name;
  std::string _texture;  // a texture name (ResourceManagerBuild::GetTexture: "camo/woodland" ...)
  fs::LockDetails _lockDetails;

  std::string Id() const override { return _id.empty() ? _texture : _id; }
  std::string Name() const override { return _name; }
  bool Locked() const override { return _preLocked; }
  void SetLocked(bool) override {}
  const fs::LockDetails* LockDetails() const override { return &_lockDetails; }
  std::shared_ptr<Texture2D> Texture() const override;  // nullptr when no texture has that name
};

using ColorItems = std::vector<std::shared_ptr<IColorItem>>;
using TextureItems = std::vector<std::shared_ptr<ITextureItem>>;

class ColorSwatchGroup : public DataAsset {
  FS_DATA_ASSET(ColorSwatchGroup)

 public:
  std::vector<ColorItem> _colors;
  ColorItems Colors() const;
};

struct PropertyAndColorGroup {
  std::string _propertyName;
  std::vector<ColorItem> __colors;        // configured
  std::optional<ColorItems> _colors;      // in use

  // The items in use; the configured ones converted once when none were set.
  const ColorItems& colors();
  void SetColors(ColorItems items) { _colors = std::move(items); }
};

struct PropertyAndTextureGroup {
  std::string _propertyName;
  std::vector<TextureItem> __textures;
  std::optional<TextureItems> _textures;

  const TextureItems& textures();
  void SetTextures(TextureItems items) { _textures = std::move(items); }
};

struct ColorProperty {
  std::string propertyName;  // a material colour property ("_CamoRedTint" ...)
  Ref<ColorSwatchGroup> colorSwatches;
};

class ColorPropertyGroup : public DataAsset {
  FS_DATA_ASSET(ColorPropertyGroup)

 public:
  std::vector<ColorProperty> _colorProperties;
  // One group per entry, in order; an entry without swatches gets an empty list.
  std::vector<PropertyAndColorGroup> propertyAndColorGroups() const;
};

class PropertyAndTextureGroupScriptable : public DataAsset {
  FS_DATA_ASSET(PropertyAndTextureGroupScriptable)

 public:
  PropertyAndTextureGroup _propertyAndTextureGroup;
};

}  // namespace fs
