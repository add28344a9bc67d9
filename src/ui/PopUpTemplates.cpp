#include "ui/PopUpTemplates.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/ConfirmationPopUp.h"
#include "ui/PopUpPanel.h"
#include "ui/UiBuilder.h"

namespace fs {

using namespace UiBuilder;
using namespace UiBuilder::Palette;

std::unique_ptr<SceneObject> MakePopUpPanelTemplate() {
  auto root = SceneObject::CreateDetached("PopUpPanel");
  root->AddComponent<RectTransform>();
  SceneObject& window = ModalWindow(*root, {760, 440});
  auto& panel = root->AddComponent<PopUpPanel>();

  SceneObject& title = Child(window, "Title");
  Place(title, {0, 1}, {1, 1}, {0, -36}, {-64, 56}).pivot = {0.5f, 1};
  panel._titleTxt = &AddLabel(title, 40, Title);
  SceneObject& message = Child(window, "Message");
  Place(message, {0, 0}, {1, 1}, {0, 20}, {-80, -260});
  panel._messageTxt = &AddLabel(message, 30, Text);

  SceneObject& row = ButtonRow(window);
  const Color colors[] = {Positive, Neutral, Negative};
  const char* names[] = {"Button0", "Button1", "Button2"};
  for (int i = 0; i < 3; ++i) panel._buttons.emplace_back(&AddButton(row, names[i], colors[i], "OK"));
  return root;
}

std::unique_ptr<SceneObject> MakeConfirmationPopUpTemplate() {
  auto root = SceneObject::CreateDetached("ConfirmationPopUp");
  root->AddComponent<RectTransform>();
  SceneObject& window = ModalWindow(*root, {760, 440});
  auto& popUp = root->AddComponent<ConfirmationPopUp>();

  SceneObject& header = Child(window, "TopHeader");
  Place(header, {0, 1}, {1, 1}, {0, -36}, {-64, 56}).pivot = {0.5f, 1};
  popUp.topHeaderTxt = &AddLabel(header, 40, Title);
  SceneObject& message = Child(window, "Message");
  Place(message, {0, 0}, {1, 1}, {0, 20}, {-80, -260});
  popUp.messageTxt = &AddLabel(message, 30, Text);

  SceneObject& row = ButtonRow(window);
  Button& yes = AddButton(row, "YesButton", Positive, "Yes");
  Button& no = AddButton(row, "NoButton", Negative, "No");
  Button& ok = AddButton(row, "OkButton", Neutral, "OK");
  ok.sceneObject().SetActive(false);
  popUp.yesButton = &yes.sceneObject();
  popUp.noButton = &no.sceneObject();
  popUp.okButton = &ok.sceneObject();

  // Close before answering: an answer that asks the next question re-opens the pop-up, and must not
  // be closed by the click that answered the first one.
  auto closeThenAnswer = [](ConfirmationPopUp& p) {
    p.SetActive(false);
    p.OnClickPositive();
  };
  yes.onClick.AddPersistentListener<ConfirmationPopUp>(popUp, closeThenAnswer);
  ok.onClick.AddPersistentListener<ConfirmationPopUp>(popUp, closeThenAnswer);
  no.onClick.AddPersistentListener<ConfirmationPopUp>(popUp, [](ConfirmationPopUp& p) { p.OnClickNegative(); });
  return root;
}

}  // namespace fs
