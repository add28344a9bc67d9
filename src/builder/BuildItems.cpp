/*
 * Derives the ids, names, icons and active state of build items from the scene object or material
 * they refer to. A configured name or icon wins over the derived one, and an empty reference
 * yields an empty id.
 */
#include "builder/BuildItems.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Renderers.h"

namespace fs {

std::vector<IExtraPart*> BuildItem::Extras() const {
  std::vector<IExtraPart*> out;
  // Entries that are no IExtraPart are skipped, so the result can be shorter than `_extras`.
  for (const auto& c : _extras)
    if (auto* extra = dynamic_cast<IExtraPart*>(c.Get())) out.push_back(extra);
  return out;
}

std::string BuildItemGoType::ComputeId() const {
  const SceneObject* part = _partGO.Get();
  if (!part) return "";
  std::string path = part->name();
  for (const SceneObject* p = part->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  size_t slash = path.find('/');
  // "Gun/Stock/B" becomes "Stock/B"; a part without a parent keeps its own name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string BuildItemGoType::Id() const {
  // An empty result is computed again on the next call; a found id stays, even if the part is
  // renamed later.
  if (_id.empty()) _id = ComputeId();
  return _id;
}

std::string BuildItemGoType::Name() const {
  if (!_name.empty()) return _name;
  const SceneObject* part = _partGO.Get();
  return part ? part->name() : "";
}

const Sprite* BuildItemGoType::Icon() const {
  if (_icon) return _icon.get();
  if (const SceneObject* part = _partGO.Get())
    if (auto* sprite = part->GetComponent<SpriteRenderer>()) return sprite->sprite.get();
  return nullptr;
}

bool BuildItemGoType::Active() const {
  const SceneObject* part = _partGO.Get();
  return part && part->activeSelf();
}

void BuildItemGoType::SetActive(bool active) {
  if (SceneObject* part = _partGO.Get()) part->SetActive(active);
}

void BuildItemGoType::Init() {
  if (_initialized) return;
  // Replaces an id that Id() cached earlier.
  _id = ComputeId();
  _initialized = true;
}

std::string BuildItemMaterialType::Id() const {
  MaterialAsset* m = _material.Get();
  return m ? m->material()->name : "";
}

std::string BuildItemMaterialType::Name() const {
  if (!_name.empty()) return _name;
  return Id();
}

}  // namespace fs
