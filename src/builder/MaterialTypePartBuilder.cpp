/*
 * Turns a configured list of materials into selectable build items and keeps one renderer in step
 * with the choice. GetInitialBuildItems wraps each entry in a decorator and marks as active those
 * matching what the renderer already shows. Selection and revert both go through Wear, while
 * removing the selection clears the renderer.
 */
#include "builder/MaterialTypePartBuilder.h"

#include "builder/MaterialBuilder.h"
#include "economy/GlobalHandler.h"
#include "platform/render/Material.h"

namespace fs {

bool MaterialTypePartBuilder::BuildItemMaterialTypeDecorator::Locked() const {
  return GlobalHandler::IsItemLocked(*_buildItemMaterialType);
}
void MaterialTypePartBuilder::BuildItemMaterialTypeDecorator::SetLocked(bool locked) {
  GlobalHandler::SetItemLocked(*_buildItemMaterialType, locked);
}

// Searches from the start after each erase, so repeated suffixes all go: "Dark Wood (Instance)
// (Instance)" becomes "DarkWood".
std::string MaterialTypePartBuilder::ComparableName(std::string name) {
  static const std::string instance = "(Instance)";
  for (size_t at; (at = name.find(instance)) != std::string::npos;) name.erase(at, instance.size());
  std::erase(name, ' ');
  return name;
}

void MaterialTypePartBuilder::CheckData(std::vector<DataFault>& faults) const {
  if (!meshRenderer) faults.push_back({"meshRenderer", "the builder needs the renderer whose material it picks"});
  CheckBuildItems(_buildItemMaterialTypes, "_buildItemMaterialTypes", "_material",
                  [](const BuildItemMaterialType& i) { return i.Material() != nullptr; }, faults);
}

void MaterialTypePartBuilder::Init() {
  if (Initialized()) return;
  ItemablePartBuilder::Init();
  for (auto& item : _buildItemMaterialTypes)
    for (IExtraPart* extra : item.Extras())
      if (auto* builder = dynamic_cast<MaterialBuilder*>(extra)) {
        builder->meshRenderer = meshRenderer;
        builder->sampleMaterial = item._material;
      }
}

// The shared material wins over the asset; an empty result means nothing is known to be shown.
std::string MaterialTypePartBuilder::ShownMaterialName() const {
  const MeshRenderer* renderer = meshRenderer.Get();
  if (!renderer) return "";
  if (renderer->sharedMaterial) return renderer->sharedMaterial->name;
  if (MaterialAsset* asset = renderer->materialAsset.Get()) return asset->material()->name;
  return "";
}

// Each decorator keeps a raw pointer into _buildItemMaterialTypes, so that vector must not be
// resized or reallocated while the items are in use.
std::vector<std::shared_ptr<ItemablePartBuilder::IUnLockableBuildItem>> MaterialTypePartBuilder::GetInitialBuildItems() {
  std::string shown = ComparableName(ShownMaterialName());
  std::vector<std::shared_ptr<IUnLockableBuildItem>> out;
  for (auto& item : _buildItemMaterialTypes) {
    // An empty shown name matches nothing, so a bare renderer starts with no active item.
    bool active = !shown.empty() && item.Material() && ComparableName(item.Id()) == shown;
    out.push_back(std::make_shared<BuildItemMaterialTypeDecorator>(&item, active));
  }
  return out;
}

void MaterialTypePartBuilder::Wear(IBuildItem* item) {
  MeshRenderer* renderer = meshRenderer.Get();
  if (!renderer) return;
  auto* materialItem = dynamic_cast<IBuildItemMaterialType*>(item);
  MaterialAsset* asset = materialItem ? materialItem->Material() : nullptr;
  if (!asset) return;  // the renderer keeps what it wears
  // The asset reference and the live material are set together, so both describe the same choice.
  renderer->materialAsset = asset;
  renderer->SetMaterial(asset->material());
}

void MaterialTypePartBuilder::OnItemSelected(IBuildItem*, IBuildItem* current) { Wear(current); }
void MaterialTypePartBuilder::OnItemReverted(IBuildItem* committed, IBuildItem*) { Wear(committed); }

void MaterialTypePartBuilder::OnRemovedSelection(IBuildItem*) {
  if (MeshRenderer* renderer = meshRenderer.Get()) {
    renderer->materialAsset = nullptr;
    renderer->SetMaterial(nullptr);
  }
}

}  // namespace fs
