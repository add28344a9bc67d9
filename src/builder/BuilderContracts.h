// The contracts of the gun builder: a part builder (dirty, save, revert), a builder that picks one
// item out of a list, the items themselves, and how a builder is presented in the build panel.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/Items.h"
#include "persistence/IRefreshable.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace fs {

class Component;
class MaterialAsset;
class SceneObject;
class Transform;
class ItemablePartBuilder;

class IDirty {
 public:
  virtual ~IDirty() = default;
  // Has changes since the last save.
  virtual bool dirty() const = 0;
};

class ISaveAndRevertable {
 public:
  virtual ~ISaveAndRevertable() = default;
  // Goes back to the saved state.
  virtual void Revert() = 0;
};

// Marks a component that an item may bring with it as a further builder.
class IExtraPart {
 public:
  virtual ~IExtraPart() = default;
};

// The owner of part builders whose items lock per gun: its catalogue entry (nullptr when the model
// is not a catalogue gun).
class IGunDetailsOwner {
 public:
  virtual ~IGunDetailsOwner() = default;
  virtual std::shared_ptr<IItem> GunDetails() const = 0;
};

class IGunPartBuild : public IDirty, public ISaveable, public ISaveAndRevertable {
 public:
  // The owning gun, set when the gun builder initialises.
  virtual Object* Extra() const = 0;
  virtual void SetExtra(Object* extra) = 0;
};

// A selectable item of a builder; its lock is writable (an unlock is recorded through it).
class IBuildItem : public IItemWithSpriteIcon {
 public:
  virtual bool Active() const = 0;
  virtual void SetActive(bool active) = 0;
  virtual std::vector<IExtraPart*> Extras() const = 0;
  virtual bool HasExtra() const = 0;
};

class IBuildItemGoType {
 public:
  virtual ~IBuildItemGoType() = default;
  virtual SceneObject* PartGO() const = 0;
};

class IBuildItemMaterialType {
 public:
  virtual ~IBuildItemMaterialType() = default;
  virtual MaterialAsset* Material() const = 0;
};

class IItemablePartBuild {
 public:
  virtual ~IItemablePartBuild() = default;
  Event<IBuildItem*> OnItemUpdated;
  virtual std::vector<IBuildItem*> BuildItems() const = 0;
  virtual std::optional<int> Selected() const = 0;
  virtual std::optional<int> CurrentlyActive() const = 0;
  virtual bool SelectItem(const std::string& itemId) = 0;
  virtual void CommitSelection() = 0;
  virtual IBuildItem* GetItem(const std::string& id) const = 0;
  virtual IBuildItem* GetItem(int index) const = 0;
  virtual void RevertItem() = 0;
  virtual void UnlockItem(const std::string& itemId, std::function<void(bool)> onFinished) = 0;
};

// Where a part's button hangs from the part's point on screen: above and below in turn (parts that
// lie side by side, along a gun), or beside it (parts stacked one above the other, down a figure).
enum class PartButtonSide : int { InTurn = 0, Left = 1, Right = 2 };

class IPartBuilderUIDetails {
 public:
  virtual ~IPartBuilderUIDetails() = default;
  virtual ItemablePartBuilder* partBuilder() const = 0;
  virtual SceneObject* buttonTemplate() const = 0;
  virtual Transform* targetTransform() const = 0;
  virtual Transform* DefaultCameraPoint() const = 0;
  virtual PartButtonSide buttonSide() const = 0;
};

class IBuilder {
 public:
  virtual ~IBuilder() = default;
  virtual std::vector<IGunPartBuild*> PartBuilders() const = 0;
  virtual std::vector<IGunPartBuild*> InitialBuilders() const = 0;
  // A record with every member empty when the builder has none.
  virtual const IPartBuilderUIDetails& GetUIDetailsForPartBuilder(const ItemablePartBuilder* partBuilder) const = 0;
};

}  // namespace fs
