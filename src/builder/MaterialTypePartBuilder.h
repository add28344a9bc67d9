// MaterialTypePartBuilder: picks which material one renderer of the model wears.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "builder/BuildItems.h"
#include "builder/ItemablePartBuilder.h"
#include "platform/data/DataChecked.h"
#include "platform/render/Renderers.h"

namespace fs {

class MaterialTypePartBuilder : public ItemablePartBuilder, public DataChecked {
  FS_COMPONENT(MaterialTypePartBuilder)

 public:
  // A configured material as the builder offers it: its own shown flag, the recorded lock.
  class BuildItemMaterialTypeDecorator : public IBuildItem, public IBuildItemMaterialType {
   public:
    BuildItemMaterialTypeDecorator(BuildItemMaterialType* item, bool active)
        : _buildItemMaterialType(item), _active(active) {}
    BuildItemMaterialType* _buildItemMaterialType;

    std::string Id() const override { return _buildItemMaterialType->Id(); }
    std::string Name() const override { return _buildItemMaterialType->Name(); }
    const Sprite* Icon() const override { return _buildItemMaterialType->Icon(); }
    const fs::LockDetails* LockDetails() const override { return _buildItemMaterialType->LockDetails(); }
    std::vector<IExtraPart*> Extras() const override { return _buildItemMaterialType->Extras(); }
    bool HasExtra() const override { return _buildItemMaterialType->HasExtra(); }
    MaterialAsset* Material() const override { return _buildItemMaterialType->Material(); }
    bool Active() const override { return _active; }
    void SetActive(bool active) override { _active = active; }
    bool Locked() const override;
    void SetLocked(bool locked) override;

   private:
    bool _active;
  };

  Ref<MeshRenderer> meshRenderer;
  std::vector<BuildItemMaterialType> _buildItemMaterialTypes;

  MaterialTypePartBuilder() = default;
  MaterialTypePartBuilder(const MaterialTypePartBuilder& other)
      : ItemablePartBuilder(other), meshRenderer(other.meshRenderer), _buildItemMaterialTypes(other._buildItemMaterialTypes) {}

  const std::vector<BuildItemMaterialType>& MaterialTypes() const { return _buildItemMaterialTypes; }
  // Also hands every material builder an item brings this builder's renderer and the item's
  // material, so it edits that variant's material here.
  void Init() override;
  // A renderer, and every item a material no other item has, at a price of 0 or more.
  void CheckData(std::vector<DataFault>& faults) const override;

  // A material's name as compared with the renderer's: without "(Instance)" and spaces.
  static std::string ComparableName(std::string name);

 protected:
  std::vector<std::shared_ptr<IUnLockableBuildItem>> GetInitialBuildItems() override;
  void OnItemSelected(IBuildItem* previous, IBuildItem* current) override;
  void OnItemReverted(IBuildItem* committed, IBuildItem* shown) override;
  void OnRemovedSelection(IBuildItem* item) override;

 private:
  std::string ShownMaterialName() const;
  void Wear(IBuildItem* item);
};

}  // namespace fs
