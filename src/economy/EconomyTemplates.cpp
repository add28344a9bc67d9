#include "economy/EconomyTemplates.h"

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
using namespace UiBuilder::Palette;

std::unique_ptr<SceneObject> MakeNotEnoughToBuyPanelTemplate() {
  auto root = SceneObject::CreateDetached("NotEnoughToBuyPanel");
  root->AddComponent<RectTransform>();
  SceneObject& window = ModalWindow(*root, {680, 400});
  auto& panel = root->AddComponent<NotEnoughToBuyPanel>();

  SceneObject& title = Child(window, "Title");
  Place(title, {0, 1}, {1, 1}, {0, -36}, {-64, 56}).pivot = {0.5f, 1};
  AddLabel(title, 40, Title, "Not Enough Coins");
  SceneObject& message = Child(window, "Message");
  Place(message, {0, 0}, {1, 1}, {0, 20}, {-80, -240});
  AddLabel(message, 30, Text, "You need more coins to buy this. Earn coins on the range or watch a video.");

  Button& button = AddButton(ButtonRow(window), "CloseButton", Neutral, "Close");
  button.onClick.AddPersistentListener<NotEnoughToBuyPanel>(panel, [](NotEnoughToBuyPanel& p) { p.CloseButtonClicked(); });

  root->SetActive(false);
  return root;
}

SharedUIManager& CreateSharedUI() {
  if (SharedUIManager* existing = SharedUIManager::instance()) return *existing;
  SceneObject& root = SceneObject::Create("SharedUI");
  root.SetActive(false);  // the manager's Awake must see its panels wired
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().sortingOrder = 100;  // over every scene's own canvases

  auto confirm = MakeConfirmationPopUpTemplate();
  auto notEnough = MakeNotEnoughToBuyPanelTemplate();
  auto popUp = MakePopUpPanelTemplate();
  SceneObject& confirmObject = Instantiate(*confirm, &root.transform());
  SceneObject& notEnoughObject = Instantiate(*notEnough, &root.transform());
  SceneObject& popUpObject = Instantiate(*popUp, &root.transform());
  confirmObject.SetActive(false);
  popUpObject.SetActive(false);

  auto& manager = root.AddComponent<SharedUIManager>();
  manager._confirmationPopUp = confirmObject.GetComponent<ConfirmationPopUp>();
  manager._notEnoughToBuyPanel = notEnoughObject.GetComponent<NotEnoughToBuyPanel>();
  manager._popUpPanel = popUpObject.GetComponent<PopUpPanel>();
  root.SetActive(true);
  return manager;
}

}  // namespace fs
