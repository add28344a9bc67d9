// ItemPurchaseHandler: the purchase exchange for a locked item — ask, then unlock for coins — or,
// when the balance is too low, the panel saying so.
#pragma once

#include <functional>
#include <memory>

#include "economy/SharedUIManager.h"

namespace fs {

class ItemPurchaseHandler {
 public:
  // Takes the shared manager's panels (none when it does not exist yet).
  ItemPurchaseHandler();

  std::shared_ptr<IBuyItemConfirmationPanel> BuyItemConfirmationPanel;
  Ref<fs::NotEnoughToBuyPanel> NotEnoughToBuyPanel;

  // `completed` gets true when the item ended up bought. Only for locked items.
  void BuyTheItem(std::shared_ptr<IItem> item, std::function<void(bool)> completed);
};

}  // namespace fs
