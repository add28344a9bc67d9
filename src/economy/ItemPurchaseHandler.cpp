/*
 * Runs one purchase from the affordability check to the callback. An affordable item is confirmed
 * and then unlocked through ResourceManager; otherwise the not-enough panel is shown and the
 * callback gets false.
 */
#include "economy/ItemPurchaseHandler.h"

#include "economy/ResourceManager.h"
#include "platform/core/Errors.h"

namespace fs {

ItemPurchaseHandler::ItemPurchaseHandler() {
  if (SharedUIManager* shared = SharedUIManager::instance()) {
    BuyItemConfirmationPanel = shared->BuyItemConfirmation();
    NotEnoughToBuyPanel = shared->_notEnoughToBuyPanel;
  }
}

void ItemPurchaseHandler::BuyTheItem(std::shared_ptr<IItem> item, std::function<void(bool)> completed) {
  if (!item) throw ArgumentException("BuyTheItem needs an item");
  // Holds its own copy of the callback, since the answer may arrive after BuyTheItem has returned;
  // the item is captured by shared pointer for the same reason.
  auto report = [completed](bool bought) {
    if (completed) completed(bought);
  };
  if (ResourceManager::IsAbleToUnLockItem(*item)) {
    if (BuyItemConfirmationPanel) {
      BuyItemConfirmationPanel->SetItem(item);
      BuyItemConfirmationPanel->ShowForResult([item, report](bool yes) {
        // The balance may have changed while the question was open.
        report(yes && item->Locked() && ResourceManager::UnlockTheItem(*item));
      });
    } else {
      // Without a confirmation panel the item is bought at once, with no question asked.
      report(ResourceManager::UnlockTheItem(*item));
    }
    return;
  }
  if (auto* panel = NotEnoughToBuyPanel.Get()) {
    panel->SetItem(item);
    panel->Show();
  }
  report(false);
}

}  // namespace fs
