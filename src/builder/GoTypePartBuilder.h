// GoTypePartBuilder: picks which variant of a part is fitted; each variant is a scene object of the
// model, and the shown one is the active one.
#pragma once

#include <memory>
#include <vector>

#include "builder/BuildItems.h"
#include "builder/ItemablePartBuilder.h"
#include "platform/data/DataChecked.h"

namespace fs {

class GoTypePartBuilder : public ItemablePartBuilder, public DataChecked {
  FS_COMPONENT(GoTypePartBuilder)

 public:
  // A configured variant as the builder offers it: its lock is the recorded one.
  class BuildItemGOTypeDecorator : public IBuildItem, public IBuildItemGoType {
   public:
    explicit BuildItemGOTypeDecorator(BuildItemGoType* item) : _buildItemGoType(item) {}
    BuildItemGoType* _buildItemGoType;

    std::string Id() const override { return _buildItemGoType->Id(); }
    std::string Name() const override { return _buildItemGoType->Name(); }
    const Sprite* Icon() const override { return _buildItemGoType->Icon(); }
    const fs::LockDetails* LockDetails() const override { return _buildItemGoType->LockDetails(); }
    std::vector<IExtraPart*> Extras() const override { return _buildItemGoType->Extras(); }
    bool HasExtra() const override { return _buildItemGoType->HasExtra(); }
    SceneObject* PartGO() const override { return _buildItemGoType->PartGO(); }
    bool Active() const override { return _buildItemGoType->Active(); }
    void SetActive(bool active) override { _buildItemGoType->SetActive(active); }
    bool Locked() const override;
    void SetLocked(bool locked) override;
  };

  std::vector<BuildItemGoType> _buildItemGoTypes;

  GoTypePartBuilder() = default;
  GoTypePartBuilder(const GoTypePartBuilder& other)
      : ItemablePartBuilder(other), _buildItemGoTypes(other._buildItemGoTypes) {}

  void Init() override;
  // Every variant names an object of its own, at a path no other variant has, at a price of 0 or more.
  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  std::vector<std::shared_ptr<IUnLockableBuildItem>> GetInitialBuildItems() override;
  void OnItemSelected(IBuildItem* previous, IBuildItem* current) override;
  void OnItemReverted(IBuildItem* committed, IBuildItem* shown) override;
  void OnRemovedSelection(IBuildItem* item) override;
};

}  // namespace fs
