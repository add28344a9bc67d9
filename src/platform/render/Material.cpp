#include "platform/render/Material.h"

namespace fs {

Material::Material(ShaderKind s, std::string n) : name(std::move(n)), shader(s) {
  _colors["_Color"] = Color::white();
  if (s == ShaderKind::Camo) {
    _colors["_CamoBlackTint"] = Color::black();
    _colors["_CamoRedTint"] = Color::red();
    _colors["_CamoGreenTint"] = Color::green();
    _colors["_CamoBlueTint"] = Color::blue();
  }
}

bool Material::HasProperty(const std::string& p) const {
  return _colors.count(p) || _floats.count(p) || _textures.count(p);
}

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
