/*
 * Supplies the colour and texture choices for items, turning configured records into shared items.
 * ColorSwatchGroup and ColorPropertyGroup build new lists on each call, whereas the two property
 * groups build theirs once and then keep returning it. Code that compares or holds item pointers
 * therefore gets stable ones from the property groups only.
 */
#include "economy/ColorItems.h"

#include "economy/ResourceManagerBuild.h"
#include "persistence/DataManager.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

// An explicit id wins; otherwise the id is derived from red, green and blue. Alpha takes no part,
// so two colours differing just in alpha share a derived id, and editing a colour without an
// explicit id changes its id.
std::string ColorItem::Id() const {
  if (!_id.empty()) return _id;
  return "R:" + DataManager::FloatToText(_color.r) + "G:" + DataManager::FloatToText(_color.g) + "B:" +
         DataManager::FloatToText(_color.b);
}

// Resolved through ResourceManagerBuild on each call; the item itself holds the texture's name and
// no texture.
std::shared_ptr<Texture2D> TextureItem::Texture() const { return ResourceManagerBuild::GetTexture(_texture); }

ColorItems ColorSwatchGroup::Colors() const {
  ColorItems out;
  out.reserve(_colors.size());
  // Copies each configured colour, so changing a returned item leaves the asset as it was.
  for (const auto& c : _colors) out.push_back(std::make_shared<ColorItem>(c));
  return out;
}

const ColorItems& PropertyAndColorGroup::colors() {
  // Tests whether the list was built, not whether it has entries, so an empty list is also built
  // just once. Later edits to __colors do not show up after the first call.
  if (!_colors) {
    ColorItems items;
    for (const auto& c : __colors) items.push_back(std::make_shared<ColorItem>(c));
    _colors = std::move(items);
  }
  return *_colors;
}

const TextureItems& PropertyAndTextureGroup::textures() {
  // Follows the same build-once rule as colors(): fill __textures before the first call.
  if (!_textures) {
    TextureItems items;
    for (const auto& t : __textures) items.push_back(std::make_shared<TextureItem>(t));
    _textures = std::move(items);
  }
  return *_textures;
}

std::vector<PropertyAndColorGroup> ColorPropertyGroup::propertyAndColorGroups() const {
  std::vector<PropertyAndColorGroup> out;
  for (const auto& p : _colorProperties) {
    PropertyAndColorGroup g;
    g._propertyName = p.propertyName;
    // A property without a swatch asset still gets its group, with an empty colour list, so the
    // result matches _colorProperties in length and order. Setting the list here also stops
    // colors() from building one from the group's own empty __colors.
    g.SetColors(p.colorSwatches.Get() ? p.colorSwatches->Colors() : ColorItems{});
    out.push_back(std::move(g));
  }
  return out;
}

FS_REGISTER_RECORD(ColorItem) {
  type.Field("_id", &ColorItem::_id)
      .Field("_preLocked", &ColorItem::_preLocked)
      .Field("_name", &ColorItem::_name)
      .Field("_color", &ColorItem::_color)
      .Field("_lockDetails", &ColorItem::_lockDetails);
}
FS_REGISTER_RECORD(TextureItem) {
  type.Field("_id", &TextureItem::_id)
      .Field("_preLocked", &TextureItem::_preLocked)
      .Field("_name", &TextureItem::_name)
      .Field("_texture", &TextureItem::_texture)
      .Field("_lockDetails", &TextureItem::_lockDetails);
}
FS_REGISTER_RECORD(PropertyAndColorGroup) {
  // Registers the configured __colors and not the built _colors, which is derived at run time.
  type.Field("_propertyName", &PropertyAndColorGroup::_propertyName).Field("__colors", &PropertyAndColorGroup::__colors);
}
FS_REGISTER_RECORD(PropertyAndTextureGroup) {
  type.Field("_propertyName", &PropertyAndTextureGroup::_propertyName)
      .Field("__textures", &PropertyAndTextureGroup::__textures);
}
FS_REGISTER_RECORD(ColorProperty) {
  type.Field("propertyName", &ColorProperty::propertyName).Field("colorSwatches", &ColorProperty::colorSwatches);
}
FS_REGISTER_ASSET(ColorSwatchGroup) { type.Field("_colors", &ColorSwatchGroup::_colors); }
FS_REGISTER_ASSET(ColorPropertyGroup) { type.Field("_colorProperties", &ColorPropertyGroup::_colorProperties); }
FS_REGISTER_ASSET(PropertyAndTextureGroupScriptable) {
  type.Field("_propertyAndTextureGroup", &PropertyAndTextureGroupScriptable::_propertyAndTextureGroup);
}

}  // namespace fs
