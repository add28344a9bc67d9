// ItemablePartBuilder: a part builder that picks one item out of a list. Three levels: the item
// shown (a free preview), the item committed by the player (it must be unlocked), and the item last
// saved. The model's state at start-up counts as committed and saved.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "builder/PartBuild.h"
#include "core/Initializable.h"
#include "economy/Catalogue.h"
#include "platform/core/Routine.h"

namespace fs {

class ItemablePartBuilder : public PartBuild, public IItemablePartBuild, public IInitializable<> {
 public:
  enum class State { None = 0, WaitingForCommit = 1 };

  // An item of this builder; its lock is the recorded one.
  using IUnLockableBuildItem = IBuildItem;

  // Configured: the texts offering a rewarded video for a locked item ("[NAME]" is the item's
  // name); the catalogue's default when unset.
  Ref<PopUpTexts> confirmPopUpData;
  std::string _partName;  // what the build panel calls the part; empty: its object's name

  ItemablePartBuilder() = default;
  // A copy keeps the configuration and builds its own items when it initialises.
  ItemablePartBuilder(const ItemablePartBuilder& other)
      : PartBuild(other), confirmPopUpData(other.confirmPopUpData), _partName(other._partName) {}

  bool Initialized() const override { return _initialized; }
  void Init() override;

  std::optional<int> Selected() const override { return _selected; }
  std::optional<int> CurrentlyActive() const override { return _currentlyActive; }
  std::optional<int> SaveSelected() const { return _saveSelected; }
  bool dirty() const override { return _selected != _saveSelected; }
  State currentState() const { return _selected != _currentlyActive ? State::WaitingForCommit : State::None; }
  IBuildItem* SelectedItem() const { return _selected ? GetItem(*_selected) : nullptr; }
  IBuildItem* ShownItem() const { return _currentlyActive ? GetItem(*_currentlyActive) : nullptr; }
  std::vector<IBuildItem*> BuildItems() const override;

  // Previews the item; false (nothing changed) when no item has that id.
  bool SelectItem(const std::string& itemId) override;
  // Commits the previewed item; refuses when nothing is previewed or the item is still locked.
  void CommitSelection() override;
  // Back from the preview to the committed item.
  void RevertItem() override;
  // Nothing shown, nothing committed.
  void RemoveSelection();
  IBuildItem* GetItem(const std::string& id) const override;
  IBuildItem* GetItem(int index) const override;  // nullptr outside the list
  // Buys a locked item (confirmation, then coins) or, failing that, offers a rewarded video for it.
  // An item that is not locked (or unknown) does nothing and onFinished is not called.
  void UnlockItem(const std::string& itemId, std::function<void(bool)> onFinished) override;
  void UpdatedItem(IBuildItem* item) { OnItemUpdated.Invoke(item); }

  // Makes the committed item the saved one, reverting a pending preview first; a clean builder
  // keeps its preview.
  void Save() override;
  // Back to the saved item (or to none).
  void Revert() override;

 protected:
  virtual std::vector<std::shared_ptr<IUnLockableBuildItem>> GetInitialBuildItems() = 0;
  virtual void OnItemSelected(IBuildItem* previous, IBuildItem* current) = 0;
  virtual void OnItemReverted(IBuildItem* committed, IBuildItem* shown) = 0;
  virtual void OnRemovedSelection(IBuildItem* item) = 0;
  std::vector<std::shared_ptr<IUnLockableBuildItem>>& buildItemList() { return _buildItemList; }

 private:
  std::optional<int> IndexOf(const std::string& id) const;
  void MarkUnlocked(const std::shared_ptr<IBuildItem>& item, const std::function<void(bool)>& onFinished);
  // A frame later: the purchase question may share the pop-up and closes it after answering.
  Routine OfferVideo(std::shared_ptr<IBuildItem> item, std::function<void(bool)> onFinished);

  std::optional<int> _selected;
  std::optional<int> _currentlyActive;
  std::optional<int> _saveSelected;
  bool _initialized = false;
  std::vector<std::shared_ptr<IUnLockableBuildItem>> _buildItemList;
};

}  // namespace fs
