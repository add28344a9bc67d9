/*
 * Keeps three indices into one item list (shown, committed, saved) and moves them as the player
 * previews, commits, saves or reverts. SelectItem moves the shown index, CommitSelection copies it
 * to the committed one, and Save copies that to the saved one; RevertItem and Revert go the other
 * way. Derived classes supply the items and change the model in the hooks. Init has to run first,
 * as the list is empty until then. Unlocking is separate: a purchase is tried, then a rewarded
 * video, and neither changes the selection.
 */
#include "builder/ItemablePartBuilder.h"

#include "economy/AdsManager.h"
#include "economy/GlobalHandler.h"
#include "economy/ItemPurchaseHandler.h"
#include "economy/ResourceManager.h"
#include "economy/SharedUIManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "ui/ConfirmPopUpData.h"
#include "ui/ConfirmationPopUp.h"

namespace fs {

void ItemablePartBuilder::Init() {
  if (_initialized) return;
  for (auto& item : GetInitialBuildItems()) _buildItemList.push_back(std::move(item));
  for (size_t i = 0; i < _buildItemList.size(); ++i)
    if (_buildItemList[i]->Active()) {
      // The first active item wins: flags off, on, on give index 1 for all three. With none active
      // they stay empty, which also counts as clean.
      _saveSelected = _selected = _currentlyActive = static_cast<int>(i);
      break;
    }
  _initialized = true;
}

std::vector<IBuildItem*> ItemablePartBuilder::BuildItems() const {
  std::vector<IBuildItem*> out;
  for (const auto& item : _buildItemList) out.push_back(item.get());
  return out;
}

IBuildItem* ItemablePartBuilder::GetItem(const std::string& id) const {
  std::optional<int> index = IndexOf(id);
  return index ? _buildItemList[*index].get() : nullptr;
}

IBuildItem* ItemablePartBuilder::GetItem(int index) const {
  if (index < 0 || index >= static_cast<int>(_buildItemList.size())) return nullptr;
  return _buildItemList[index].get();
}

std::optional<int> ItemablePartBuilder::IndexOf(const std::string& id) const {
  for (size_t i = 0; i < _buildItemList.size(); ++i)
    if (_buildItemList[i]->Id() == id) return static_cast<int>(i);
  return std::nullopt;
}

bool ItemablePartBuilder::SelectItem(const std::string& itemId) {
  IBuildItem* shown = ShownItem();
  // Choosing the shown item again succeeds without calling the hook or touching any flag.
  if (shown && shown->Id() == itemId) return true;
  std::optional<int> index = IndexOf(itemId);
  if (!index) return false;
  IBuildItem* next = _buildItemList[*index].get();
  if (shown) shown->SetActive(false);
  next->SetActive(true);
  // The hook runs while _currentlyActive still holds the old index, so ShownItem() inside it gives
  // the previous item. In RevertItem the index has already moved when the hook runs.
  OnItemSelected(shown, next);
  _currentlyActive = index;
  return true;
}

void ItemablePartBuilder::CommitSelection() {
  if (currentState() != State::WaitingForCommit)
    throw InvalidOperationException(" The Current state is not in waiting for commit");
  // Committing an unpaid item would hand it over for free (and store it on the next save).
  if (IBuildItem* shown = ShownItem(); shown && shown->Locked())
    throw InvalidOperationException("The item is locked; unlock it before committing");
  _selected = _currentlyActive;
}

void ItemablePartBuilder::RevertItem() {
  // Both items are looked up before _currentlyActive is overwritten, as ShownItem() reads it. If
  // they are the same item, off then on leaves it active.
  IBuildItem* shown = ShownItem();
  IBuildItem* committed = SelectedItem();
  if (shown) shown->SetActive(false);
  if (committed) committed->SetActive(true);
  _currentlyActive = _selected;
  OnItemReverted(committed, shown);
}

void ItemablePartBuilder::RemoveSelection() {
  // Fetched before the resets, after which ShownItem() would give nullptr.
  IBuildItem* shown = ShownItem();
  _selected.reset();
  _currentlyActive.reset();
  OnRemovedSelection(shown);
}

void ItemablePartBuilder::Save() {
  if (!dirty()) return;
  // With 0 saved, 1 committed and 2 previewed, this goes back to showing 1, and 1 is then saved.
  if (currentState() == State::WaitingForCommit) RevertItem();
  _saveSelected = _selected;
}

void ItemablePartBuilder::Revert() {
  if (!dirty()) return;
  if (!_saveSelected) {
    RemoveSelection();
    return;
  }
  IBuildItem* saved = GetItem(*_saveSelected);
  // With 0 saved and 2 committed and shown, this shows 0 while _selected is still 2. That reads as
  // waiting for commit, so the step below moves _selected to 0 without CommitSelection and its
  // lock check.
  SelectItem(saved->Id());
  // The saved item was committed once, so its lock does not stand in the way here.
  if (currentState() == State::WaitingForCommit) _selected = _currentlyActive;
}

void ItemablePartBuilder::UnlockItem(const std::string& itemId, std::function<void(bool)> onFinished) {
  std::optional<int> index = IndexOf(itemId);
  if (!index) return;
  // A shared copy, so the item object outlives the wait for the player's answer.
  std::shared_ptr<IBuildItem> item = _buildItemList[*index];
  if (!item->Locked()) return;
  Ref<ItemablePartBuilder> self(this);
  ItemPurchaseHandler handler;
  handler.BuyTheItem(item, [self, item, onFinished](bool bought) {
    ItemablePartBuilder* builder = self.Get();
    if (!builder) return;  // the scene went meanwhile
    if (bought) {
      builder->MarkUnlocked(item, onFinished);
      return;
    }
    // onFinished is called with true after an unlock; if the purchase fails and no video is
    // available, it is not called at all.
    if (AdsManager::IsVideoAvaliable(AdsManager::VideoType::Full)) builder->StartRoutine(builder->OfferVideo(item, onFinished));
  });
}

void ItemablePartBuilder::MarkUnlocked(const std::shared_ptr<IBuildItem>& item, const std::function<void(bool)>& onFinished) {
  GlobalHandler::SetItemLocked(*item, false);
  if (item->Locked()) item->SetLocked(false);
  // Subscribers of OnItemUpdated hear of the unlock before the caller's onFinished does.
  UpdatedItem(item.get());
  if (onFinished) onFinished(true);
}

// The parameters are taken by value because the routine suspends at once; references could dangle
// by the time it resumes.
Routine ItemablePartBuilder::OfferVideo(std::shared_ptr<IBuildItem> item, std::function<void(bool)> onFinished) {
  co_await NextFrame{};
  SharedUIManager* shared = SharedUIManager::instance();
  ConfirmationPopUp* popUp = shared ? shared->ConfirmantionPopUp() : nullptr;
  if (!popUp) {
    Debug::LogWarning("No confirmation pop-up to offer a video for '" + item->Name() + "'");
    co_return;
  }
  ConfirmPopUpData::Data texts;
  if (PopUpTexts* t = confirmPopUpData.Get() ? confirmPopUpData.Get() : ResourceManager::defaultConfirmPopup())
    texts = {t->title, t->message, t->positiveBtnTitle, t->negativeBtnTitle};
  texts = ConfirmPopUpData::GetModified(texts, {{"[NAME]", item->Name()}});
  ConfirmationPopUp::PopUpDetails details;
  details.topHeader = texts.title;
  details.message = texts.message;
  details.positiveTitle = texts.positiveBtnTitle;
  details.negativeTitle = texts.negativeBtnTitle;
  Ref<ItemablePartBuilder> self(this);
  details.OnResult = [self, item, onFinished](bool yes) {
    if (!yes) return;
    AdsManager::ShowVideoAds(AdsManager::VideoType::Full, [self, item, onFinished](bool watched) {
      // The builder is tested before item->Locked(), because an item may point into data the
      // builder owns.
      if (ItemablePartBuilder* builder = self.Get(); builder && watched && item->Locked())
        builder->MarkUnlocked(item, onFinished);
    });
  };
  popUp->SetTile(std::move(details));
  popUp->SetActive(true);
}

}  // namespace fs
