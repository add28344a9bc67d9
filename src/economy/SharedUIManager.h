// SharedUIManager: the persistent owner of the pop-ups every scene shares — the buy confirmation,
// the panel for a balance that is too low, the general pop-up panel — and the panel contracts.
#pragma once

#include <functional>
#include <memory>

#include "economy/Catalogue.h"
#include "economy/DaillyReward.h"
#include "economy/Items.h"
#include "core/Singleton.h"
#include "platform/core/Component.h"
#include "platform/ui/BackKeyHolder.h"
#include "ui/ConfirmationPopUp.h"
#include "ui/PopUpPanel.h"

namespace fs {

class IBuyItemConfirmationPanel {
 public:
  virtual ~IBuyItemConfirmationPanel() = default;
  virtual std::shared_ptr<IItem> Item() const = 0;
  virtual void SetItem(std::shared_ptr<IItem> item) = 0;
  virtual void ShowForResult(std::function<void(bool)> completed) = 0;
};

class INotEnoughToBuyPanel {
 public:
  virtual ~INotEnoughToBuyPanel() = default;
  virtual std::shared_ptr<IItem> Item() const = 0;
  virtual void SetItem(std::shared_ptr<IItem> item) = 0;
  virtual void Show() = 0;
};

// Stays open until its close button; it does not show the item.
class NotEnoughToBuyPanel : public Component, public INotEnoughToBuyPanel {
  FS_COMPONENT(NotEnoughToBuyPanel)

 public:
  std::shared_ptr<IItem> Item() const override { return _item; }
  void SetItem(std::shared_ptr<IItem> item) override { _item = std::move(item); }
  void Show() override { sceneObject().SetActive(true); }
  void CloseButtonClicked() { sceneObject().SetActive(false); }

 protected:
  void Update() override;  // Back closes it, as its close button does
  void OnEnable() override { BackKeyHolder::Questions().Shown(); }
  void OnDisable() override { BackKeyHolder::Questions().Hidden(); }

 private:
  std::shared_ptr<IItem> _item;
};

class SharedUIManager : public Singleton<SharedUIManager> {
  FS_COMPONENT(SharedUIManager)

 public:
  // The buy question on the shared confirmation pop-up.
  class BuyConfirmationPanel : public IBuyItemConfirmationPanel {
   public:
    explicit BuyConfirmationPanel(Ref<ConfirmationPopUp> popUp) : PopUp(popUp) {}
    Ref<ConfirmationPopUp> PopUp;

    std::shared_ptr<IItem> Item() const override;  // NotImplementedException
    void SetItem(std::shared_ptr<IItem> item) override;
    void ShowForResult(std::function<void(bool)> completed) override;
  };

  Ref<NotEnoughToBuyPanel> _notEnoughToBuyPanel;
  Ref<ConfirmationPopUp> _confirmationPopUp;
  Ref<DaillyReward> _daillyRewardPanel;
  Ref<PopUpTexts> _rateApp;
  Ref<PopUpPanel> _popUpPanel;

  static SharedUIManager* instance() { return Instance(); }
  static DaillyReward* DailyRewardPanel() {
    SharedUIManager* m = instance();
    return m ? m->_daillyRewardPanel.Get() : nullptr;
  }

  ConfirmationPopUp* ConfirmantionPopUp() const { return _confirmationPopUp.Get(); }
  std::shared_ptr<IBuyItemConfirmationPanel> BuyItemConfirmation() const { return _buyItemConfirmation; }
  void SetBuyItemConfirmation(std::shared_ptr<IBuyItemConfirmationPanel> panel) { _buyItemConfirmation = std::move(panel); }
  NotEnoughToBuyPanel* notEnoughToBuyPanel() const { return _notEnoughToBuyPanel.Get(); }
  PopUpTexts* RateAppData() const { return _rateApp.Get(); }
  PopUpPanel* popUpPanel() const { return _popUpPanel.Get(); }

 protected:
  void OnInit() override { _buyItemConfirmation = std::make_shared<BuyConfirmationPanel>(_confirmationPopUp); }

 private:
  std::shared_ptr<IBuyItemConfirmationPanel> _buyItemConfirmation;
};

// The buy question's text for an item: its name and its price in rich-text colours.
std::string BuyQuestion(const IItem& item);

}  // namespace fs
