/*
 * Looks up materials, textures and sprites by name, first in one store filled by the Add functions
 * and then in what the platform offers. An entry added by code therefore hides a built-in one of
 * the same name. Sprites asked for by atlas are the exception: they come from the added atlases
 * alone. ClearAdded empties the store, after which the fallbacks answer again.
 */
#include "economy/ResourceManagerBuild.h"

#include <map>

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/data/Resources.h"
#include "platform/render/Icons.h"
#include "platform/render/MaterialAsset.h"

namespace fs {
namespace {

struct Store {
  // GetSprite hands out pointers into the sprites map. A std::map never moves its nodes, so adding
  // other names leaves those pointers valid.
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures;
  std::map<std::string, Sprite, std::less<>> sprites;
  std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases;
};
Store& store() {
  // Built on the first call, so a caller does not depend on the order in which files initialise
  // their statics.
  static Store s;
  return s;
}

}  // namespace

std::shared_ptr<Material> ResourceManagerBuild::GetMaterial(const std::string& materialName) {
  if (auto it = store().materials.find(materialName); it != store().materials.end()) return it->second;
  if (Resources::HasCurrent())
    if (auto* asset = Resources::Current().Load<MaterialAsset>(materialName)) return asset->material();
  return nullptr;
}

std::shared_ptr<Texture2D> ResourceManagerBuild::GetTexture(const std::string& textureName) {
  auto& textures = store().textures;
  if (auto it = textures.find(textureName); it != textures.end()) return it->second;
  return TextureLibrary::Find(textureName);
}

const Sprite* ResourceManagerBuild::GetSprite(const std::string& spriteName, const std::string& atlasName) {
  if (atlasName.empty()) {
    auto it = store().sprites.find(spriteName);
    return it == store().sprites.end() ? SpriteLibrary::Find(spriteName) : &it->second;
  }
  auto it = store().atlases.find(atlasName);
  // An atlas stored as null counts as missing, and there is no fallback to a single sprite of that
  // name.
  return it == store().atlases.end() || !it->second ? nullptr : it->second->GetSprite(spriteName);
}

void ResourceManagerBuild::AddMaterial(std::shared_ptr<Material> material) {
  // The key is read before the pointer is emptied: std::move is only a cast, and the transfer
  // happens inside the assignment.
  if (material) store().materials[material->name] = std::move(material);
}
void ResourceManagerBuild::AddTexture(std::shared_ptr<Texture2D> texture) {
  if (texture) store().textures[texture->name] = std::move(texture);
}
void ResourceManagerBuild::AddSprite(Sprite sprite) {
  std::string name = sprite.name;
  // A repeated name is assigned in place, so a pointer obtained earlier then shows the new sprite.
  store().sprites[name] = std::move(sprite);
}
void ResourceManagerBuild::AddAtlas(const std::string& atlasName, std::shared_ptr<SpriteAtlas> atlas) {
  store().atlases[atlasName] = std::move(atlas);
}
// Sprite pointers taken from the store end here; shared materials and textures live on with their
// other holders.
void ResourceManagerBuild::ClearAdded() { store() = Store{}; }

FS_REGISTER_COMPONENT(ResourceManagerBuild) {}

}  // namespace fs
