/*
 * Captures what a renderer shows as names and colours, and later puts it back by looking those
 * names up in the resources. Capture and restore meet in the stored name: a material's name is
 * cleaned before it is saved, and the lookup uses that cleaned form. A missing renderer or an
 * empty name makes a restore do nothing.
 */
#include "persistence/SaveSceneObject.h"

#include <algorithm>

#include "economy/ResourceManagerBuild.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderers.h"

namespace fs::Database {
namespace {

// The material a renderer shows; an object never activated has not made it from its asset yet.
std::shared_ptr<Material> ShownMaterial(MeshRenderer& renderer) {
  // The shared material comes first because it is what is on screen; the asset is a fallback.
  if (renderer.sharedMaterial) return renderer.sharedMaterial;
  if (MaterialAsset* asset = renderer.materialAsset.Get()) return asset->material();
  return nullptr;
}

// The search resumes at the place of the erased text, so adjacent repeats go too.
void EraseAll(std::string& text, const std::string& what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

}  // namespace

const std::string& SaveSceneObject::fullPath() {
  // Computed once and kept, so a later change of name or parent does not show in the path. A flag
  // marks it as done, since an empty path is a valid result.
  if (!_hasFullPath) {
    _fullPath = parent ? parent->fullPath() + "/" + name : name;
    _hasFullPath = true;
  }
  return _fullPath;
}

std::string MaterialSavePart::StoredName(const std::string& materialName) {
  std::string out = materialName;
  // "Dark Steel (Instance)" becomes "Dark Steel " here and "DarkSteel" after the spaces go.
  EraseAll(out, "(Instance)");
  EraseAll(out, " ");
  return out;
}

std::unique_ptr<MaterialSavePart> CaptureMaterial(const SceneObject& sceneObject) {
  auto* renderer = sceneObject.GetComponent<MeshRenderer>();
  if (!renderer) return nullptr;
  std::shared_ptr<Material> material = ShownMaterial(*renderer);
  if (!material) return nullptr;
  auto part = std::make_unique<MaterialSavePart>();
  part->materialName = MaterialSavePart::StoredName(material->name);
  for (const char* property : MaterialSavePart::COLORS)
    if (material->HasProperty(property)) part->propertyAndColors.push_back({property, material->GetColor(property)});
  for (const char* property : MaterialSavePart::TEXTURES)
    if (material->HasProperty(property)) {
      auto texture = material->GetTexture(property);
      // A declared slot without a texture is recorded with an empty name, so that a restore clears
      // the slot instead of skipping it.
      part->propertyAndTextures.push_back({property, texture ? texture->name : ""});
    }
  return part;
}

// The renderer takes the named material as it is in the resources; what the part recorded goes
// on the renderer's own copy, so other objects showing that material keep their look.
void MaterialSavePart::Restore(SceneObject& sceneObject) const {
  auto* renderer = sceneObject.GetComponent<MeshRenderer>();
  if (!renderer || materialName.empty()) return;
  std::shared_ptr<Material> resource = ResourceManagerBuild::GetMaterial(materialName);
  if (!resource) return;
  // The resource has to be set before material() is called below, or the recorded values would go
  // onto a copy of the previous material.
  renderer->SetMaterial(resource);
  auto declared = [&](const std::string& property) { return resource->HasProperty(property); };
  // A recorded property counts only if the resource material declares it. When none does, the
  // renderer keeps sharing the resource and no copy of its own is asked for.
  bool changes = std::any_of(propertyAndColors.begin(), propertyAndColors.end(), [&](auto& c) { return declared(c.name); }) ||
                 std::any_of(propertyAndTextures.begin(), propertyAndTextures.end(), [&](auto& t) { return declared(t.name); });
  if (!changes) return;
  Material& own = renderer->material();
  for (const auto& c : propertyAndColors)
    if (declared(c.name)) own.SetColor(c.name, c.color);
  for (const auto& t : propertyAndTextures)
    if (declared(t.name)) own.SetTexture(t.name, t.textureName.empty() ? nullptr : ResourceManagerBuild::GetTexture(t.textureName));
}

std::unique_ptr<SpriteSavePart> CaptureSprite(const SceneObject& sceneObject) {
  auto* renderer = sceneObject.GetComponent<SpriteRenderer>();
  if (!renderer) return nullptr;
  auto part = std::make_unique<SpriteSavePart>();
  // A renderer without a sprite still yields a part, with an empty name; restoring that part
  // changes nothing.
  if (const auto& sprite = renderer->sprite) {
    part->spriteName = sprite->name;
    // A sprite "Scope" on texture "Icons" is packed and records atlas "Icons"; a sprite "Scope" on
    // texture "Scope" is not packed and records no atlas.
    part->isPacked = sprite->texture && sprite->texture->name != sprite->name;
    if (part->isPacked) part->texAtlasName = sprite->texture->name;
  }
  return part;
}

// A sprite the resources do not hold leaves the shown one in place.
void SpriteSavePart::Restore(SceneObject& sceneObject) const {
  auto* renderer = sceneObject.GetComponent<SpriteRenderer>();
  if (!renderer || spriteName.empty()) return;
  if (const Sprite* sprite = ResourceManagerBuild::GetSprite(spriteName, texAtlasName))
    renderer->sprite = std::make_shared<const Sprite>(*sprite);
}

}  // namespace fs::Database
