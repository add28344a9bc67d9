/*
 * Decides which properties each shader kind reads and looks up a material's stored values. The two
 * are separate: HasProperty goes by the shader kind alone, while the getters go by what has been
 * set and fall back to a default. The lookups use find, so reading an unset property adds no entry
 * to the maps.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace fs {
namespace {

// The properties each shader kind reads (see ShaderKind).
bool Declares(ShaderKind shader, std::string_view property) {
  auto in = [&](std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), property) != names.end();
  };
  switch (shader) {
    case ShaderKind::Unlit:
    case ShaderKind::Sprite: return in({"_Color", "_MainTex"});
    case ShaderKind::Lit:
    case ShaderKind::Transparent: return in({"_Color", "_MainTex", "_Metallic", "_Glossiness"});
    case ShaderKind::Camo:
      return in({"_Color", "_MainTex", "_Metallic", "_Glossiness", "_CamoBlackTint", "_CamoRedTint", "_CamoGreenTint",
                 "_CamoBlueTint", "_CamoPatternMap"});
  }
  return false;
}

}  // namespace

Material::Material(ShaderKind s, std::string n) : name(std::move(n)), shader(s) {
  _colors["_Color"] = Color::white();
  // The camo tints are stored up front because GetColor would otherwise read each of them as
  // white, and the pattern's channels would all blend to one colour.
  if (s == ShaderKind::Camo) {
    _colors["_CamoBlackTint"] = Color::black();
    _colors["_CamoRedTint"] = Color::red();
    _colors["_CamoGreenTint"] = Color::green();
    _colors["_CamoBlueTint"] = Color::blue();
  }
}

bool Material::HasProperty(const std::string& p) const { return Declares(shader, p); }

Color Material::GetColor(const std::string& p) const {
  auto it = _colors.find(p);
  return it == _colors.end() ? Color::white() : it->second;
}

float Material::GetFloat(const std::string& p) const {
  auto it = _floats.find(p);
  return it == _floats.end() ? 0.0f : it->second;
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& p) const {
  auto it = _textures.find(p);
  return it == _textures.end() ? nullptr : it->second;
}

}  // namespace fs
