/*
 * Builds the economy's panels in code as object trees. The not-enough-coins panel is made as an
 * inactive template, which is either registered with the resources or instantiated under the
 * shared canvas. CreateSharedUI() assembles that canvas while its root is inactive, hands the
 * manager its three panels, and only then activates the root.
 */
#include "economy/EconomyTemplates.h"

#include "platform/data/Resources.h"

#include "economy/SharedUIManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/PopUpTemplates.h"
#include "ui/UiBuilder.h"

namespace fs {
using namespace UiBuilder;

std::unique_ptr<SceneObject> MakeNotEnoughToBuyPanelTemplate() {
  ModalParts parts = ModalPopUp("NotEnoughToBuyPanel", {680, 420}, "Title");
  auto& panel = parts.root->AddComponent<NotEnoughToBuyPanel>();
  parts.header.text = "Not Enough Coins";
  parts.message.text = "You need more coins to buy this. Earn coins on the range or watch a video.";

  Button& button = AddButton(parts.buttons, "CloseButton", Palette::Neutral, "Close");
  button.onClick.AddPersistentListener<NotEnoughToBuyPanel>(panel, [](NotEnoughToBuyPanel& p) { p.CloseButtonClicked(); });

  parts.root->SetActive(false);
  // The root is a member of parts and not a local variable, so it has to be moved out explicitly;
  // a unique_ptr cannot be copied.
  return std::move(parts.root);
}

SharedUIManager& CreateSharedUI() {
  if (SharedUIManager* existing = SharedUIManager::instance()) return *existing;
  SceneObject& root = SceneObject::Create("SharedUI");
  root.SetActive(false);  // the manager's Awake must see its panels wired
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().sortingOrder = 100;  // over every scene's own canvases

  // These three templates are owned by this function and destroyed when it returns; the canvas
  // keeps the instances made from them.
  auto confirm = MakeConfirmationPopUpTemplate();
  auto notEnough = MakeNotEnoughToBuyPanelTemplate();
  auto popUp = MakePopUpPanelTemplate();
  SceneObject& confirmObject = Instantiate(*confirm, &root.transform());
  SceneObject& notEnoughObject = Instantiate(*notEnough, &root.transform());
  SceneObject& popUpObject = Instantiate(*popUp, &root.transform());
  // Only two panels are switched off here, because the not-enough template was already made
  // inactive by its own maker.
  confirmObject.SetActive(false);
  popUpObject.SetActive(false);

  auto& manager = root.AddComponent<SharedUIManager>();
  manager._confirmationPopUp = confirmObject.GetComponent<ConfirmationPopUp>();
  manager._notEnoughToBuyPanel = notEnoughObject.GetComponent<NotEnoughToBuyPanel>();
  manager._popUpPanel = popUpObject.GetComponent<PopUpPanel>();
  root.SetActive(true);
  return manager;
}

void ProvideEconomyTemplates(Resources& resources) {
  resources.AddTemplate("Economy/NotEnoughToBuyPanel", MakeNotEnoughToBuyPanelTemplate());
}

}  // namespace fs
