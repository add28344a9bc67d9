// Materials: a shader kind and named shader properties (colours, floats, textures, keywords).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"

namespace fs {

enum class ShaderKind {
  Lit,          // "_Color", "_MainTex", "_Metallic", "_Glossiness" under the scene's light
  Unlit,        // "_Color" * "_MainTex"
  Transparent,  // lit, alpha-blended, drawn after opaque objects, far to near
  Sprite,       // unlit, alpha-blended "_MainTex" * "_Color"
  Camo,         // lit; "_CamoPatternMap" channels blend "_CamoBlackTint" (none), red, green, blue tints, times "_Color"
};

class Material : public Object {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Lit, std::string name = "Material");
  Material(const Material& other) = default;  // a per-renderer instance copies every property

  std::string name;
  ShaderKind shader;

  // Whether the shader declares the property, set or not (an unset colour reads as its default).
  bool HasProperty(const std::string& property) const;
  Color GetColor(const std::string& property) const;  // white when unset
  void SetColor(const std::string& property, Color c) { _colors[property] = c; }
  float GetFloat(const std::string& property) const;  // 0 when unset
  void SetFloat(const std::string& property, float v) { _floats[property] = v; }
  std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;  // nullptr when unset
  void SetTexture(const std::string& property, std::shared_ptr<Texture2D> t) { _textures[property] = std::move(t); }

  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }

  void EnableKeyword(const std::string& k) { _keywords.insert(k); }
  void DisableKeyword(const std::string& k) { _keywords.erase(k); }
  bool IsKeywordEnabled(const std::string& k) const { return _keywords.count(k) > 0; }
  const std::set<std::string>& shaderKeywords() const { return _keywords; }

  const std::map<std::string, Color>& colors() const { return _colors; }
  const std::map<std::string, float>& floats() const { return _floats; }
  const std::map<std::string, std::shared_ptr<Texture2D>>& textures() const { return _textures; }

 private:
  std::map<std::string, Color> _colors;
  std::map<std::string, float> _floats;
  std::map<std::string, std::shared_ptr<Texture2D>> _textures;
  std::set<std::string> _keywords;
};

}  // namespace fs
