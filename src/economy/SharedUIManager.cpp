/*
 * Words the buy question and shows it on the shared confirmation pop-up, and closes the
 * low-balance panel on Back. Buying takes two calls in order: SetItem writes the question into the
 * pop-up, then ShowForResult attaches the caller's callback and opens it.
 */
#include "economy/SharedUIManager.h"

#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/EventSystem.h"

namespace fs {

std::string BuyQuestion(const IItem& item) {
  const LockDetails* price = item.LockDetails();
  // An item without lock details is quoted at the coins of a default LockDetails.
  int coins = price ? price->Coins() : LockDetails{}.Coins();
  return "Do you want to Buy  <color=#00ff00ff>" + item.Name() + "</color> for  <color=#ffff00ff>" +
         std::to_string(coins) + "</color> coins?";
}

std::shared_ptr<IItem> SharedUIManager::BuyConfirmationPanel::Item() const {
  // The item is not kept, only its text, so code holding the interface must not read it back from
  // this panel.
  throw NotImplementedException("BuyConfirmationPanel.Item can only be written");
}

void SharedUIManager::BuyConfirmationPanel::SetItem(std::shared_ptr<IItem> item) {
  ConfirmationPopUp* p = PopUp.Get();
  // With no item, the pop-up keeps the question it had.
  if (!p || !item) return;
  ConfirmationPopUp::PopUpDetails details;
  details.topHeader = "Locked?";
  details.message = BuyQuestion(*item);
  details.positiveTitle = "Yes";
  details.negativeTitle = "No";
  // Holds the place until ShowForResult puts the real callback in.
  details.OnResult = [](bool) {};
  p->SetTile(std::move(details));
}

void SharedUIManager::BuyConfirmationPanel::ShowForResult(std::function<void(bool)> completed) {
  ConfirmationPopUp* p = PopUp.Get();
  if (!p) {  // nobody could answer: refuse rather than leave the caller waiting
    if (completed) completed(false);
    return;
  }
  // Starts from the tile already in the pop-up and swaps only the callback, so the texts from
  // SetItem survive. Without a SetItem before it, the pop-up's last question would be shown.
  ConfirmationPopUp::PopUpDetails details = p->tile();
  details.OnResult = std::move(completed);
  p->SetTile(std::move(details));
  p->SetActive(true);
}

void NotEnoughToBuyPanel::Update() {
  // OnEnable and OnDisable report this panel to the same holder, which decides here whether the
  // key press is this panel's to use.
  if (BackKeyHolder::Questions().Take(EventSystem::BackKeyDown())) CloseButtonClicked();
}

FS_REGISTER_COMPONENT(NotEnoughToBuyPanel) { type.Operation("CloseButtonClicked", &NotEnoughToBuyPanel::CloseButtonClicked); }
FS_REGISTER_COMPONENT(SharedUIManager) {
  type.Field("_notEnoughToBuyPanel", &SharedUIManager::_notEnoughToBuyPanel)
      .Field("_confirmationPopUp", &SharedUIManager::_confirmationPopUp)
      .Field("_daillyRewardPanel", &SharedUIManager::_daillyRewardPanel)
      .Field("_rateApp", &SharedUIManager::_rateApp)
      .Field("_popUpPanel", &SharedUIManager::_popUpPanel);
}

}  // namespace fs
