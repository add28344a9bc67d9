// ResourceManagerBuild: look-ups by name in the built-in resources — materials, textures and
// sprites (single or in atlases) added here by code, then the material assets, the generated
// texture library ("camo/woodland" ...) and the generated sprite library ("icon/coin" ...).
#pragma once

#include <memory>
#include <string>

#include "core/Singleton.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace fs {

class ResourceManagerBuild : public Singleton<ResourceManagerBuild> {
  FS_COMPONENT(ResourceManagerBuild)

 public:
  // The registered instance; made on an unnamed persistent scene object when there is none.
  static ResourceManagerBuild& instance() { return InstanceOrCreate(); }

  static std::shared_ptr<Material> GetMaterial(const std::string& materialName);  // nullptr when none
  static std::shared_ptr<Texture2D> GetTexture(const std::string& textureName);
  // Empty atlas name: the single sprite of that name; else the first sprite of that name in the atlas.
  static const Sprite* GetSprite(const std::string& spriteName, const std::string& atlasName = "");

  static void AddMaterial(std::shared_ptr<Material> material);  // by its name
  static void AddTexture(std::shared_ptr<Texture2D> texture);   // by its name
  static void AddSprite(Sprite sprite);
  static void AddAtlas(const std::string& atlasName, std::shared_ptr<SpriteAtlas> atlas);
  static void ClearAdded();
};

}  // namespace fs
