// The configured items of the itemable builders: a part variant (a scene object of the model) and a
// material. Each carries its name, whether it is for sale, its coin price and the further builders
// it brings with it.
#pragma once

#include <string>
#include <vector>

#include "builder/BuilderContracts.h"
#include "platform/data/DataChecked.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MaterialAsset.h"

namespace fs {

class BuildItem : public ItemWithExtra {
 public:
  std::vector<Ref<Component>> _extras;  // those that are IExtraPart count as extras

  std::vector<IExtraPart*> Extras() const;
  // Every configured entry counts, extra part or not.
  bool HasExtra() const override { return !_extras.empty(); }
  virtual bool Active() const = 0;
  virtual void SetActive(bool active) = 0;
};

// The faults of one configured list: an item without its object (`what`), a repeated id, a price
// below 0. Ids are compared as the items compute them.
template <class Item, class Present>
void CheckBuildItems(const std::vector<Item>& items, const std::string& list, const char* what, Present present,
                     std::vector<DataFault>& faults) {
  for (size_t i = 0; i < items.size(); ++i) {
    std::string at = list + "[" + std::to_string(i) + "]";
    if (items[i].lockDetails._coins < 0) faults.push_back({at + ".lockDetails._coins", "a price cannot be below 0"});
    if (!present(items[i])) {
      faults.push_back({at + "." + what, "the item has nothing to show"});
      continue;
    }
    for (size_t j = 0; j < i; ++j)
      if (present(items[j]) && items[j].Id() == items[i].Id())
        faults.push_back({at, "has the id '" + items[i].Id() + "' of item " + std::to_string(j) +
                                  ": selection and unlocks could not tell them apart"});
  }
}

class BuildItemGoType : public BuildItem, public IBuildItemGoType {
 public:
  Ref<SceneObject> _partGO;

  // The variant's path below the model's root ("Stock/B"): the root's name differs per build slot,
  // so an unlock recorded under this id holds in every slot.
  std::string Id() const override;
  std::string Name() const override;
  const Sprite* Icon() const override;
  SceneObject* PartGO() const override { return _partGO.Get(); }
  bool Active() const override;
  void SetActive(bool active) override;

  bool Initialized() const { return _initialized; }
  void Init();  // computes the id once

 private:
  std::string ComputeId() const;
  mutable std::string _id;
  bool _initialized = false;
};

class BuildItemMaterialType : public BuildItem, public IBuildItemMaterialType {
 public:
  Ref<MaterialAsset> _material;
  bool _active = false;

  std::string Id() const override;  // the material's name
  std::string Name() const override;
  MaterialAsset* Material() const override { return _material.Get(); }
  bool Active() const override { return _active; }
  void SetActive(bool active) override { _active = active; }
};

}  // namespace fs
