/*
 * Builds the two pop-up trees on the shared ModalPopUp frame, adds the component that runs each,
 * and points its fields at the labels and buttons just made. ProvidePopUpTemplates hands both to
 * the resources, which own them from then on.
 */
#include "ui/PopUpTemplates.h"

#include "platform/data/Resources.h"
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
  ModalParts parts = ModalPopUp("PopUpPanel", {760, 440}, "Title");
  auto& panel = parts.root->AddComponent<PopUpPanel>();
  panel._titleTxt = &parts.header;
  panel._messageTxt = &parts.message;
  const Color colors[] = {Positive, Neutral, Negative};
  const char* names[] = {"Button0", "Button1", "Button2"};
  // The order matters, since PopUpPanel matches view model entries to buttons by position. "OK" is
  // a placeholder that SetMViewModel replaces on the buttons it uses.
  for (int i = 0; i < 3; ++i) panel._buttons.emplace_back(&AddButton(parts.buttons, names[i], colors[i], "OK"));
  // The move is needed: root is a member of a local, which a return does not move by itself, and a
  // unique_ptr cannot be copied.
  return std::move(parts.root);
}

std::unique_ptr<SceneObject> MakeConfirmationPopUpTemplate() {
  ModalParts parts = ModalPopUp("ConfirmationPopUp", {760, 440}, "TopHeader");
  auto& popUp = parts.root->AddComponent<ConfirmationPopUp>();
  popUp.topHeaderTxt = &parts.header;
  popUp.messageTxt = &parts.message;
  Button& yes = AddButton(parts.buttons, "YesButton", Positive, "Yes");
  Button& no = AddButton(parts.buttons, "NoButton", Negative, "No");
  Button& ok = AddButton(parts.buttons, "OkButton", Neutral, "OK");
  // The template starts as a Yes / No question, with OK built but hidden.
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
  // The listeners capture nothing and receive their pop-up as an argument, so no pointer to this
  // template is stored inside the lambdas.
  yes.onClick.AddPersistentListener<ConfirmationPopUp>(popUp, closeThenAnswer);
  ok.onClick.AddPersistentListener<ConfirmationPopUp>(popUp, closeThenAnswer);
  // No only calls OnClickNegative; unlike the other two, it does not deactivate the pop-up here
  // first.
  no.onClick.AddPersistentListener<ConfirmationPopUp>(popUp, [](ConfirmationPopUp& p) { p.OnClickNegative(); });
  return std::move(parts.root);
}

void ProvidePopUpTemplates(Resources& resources) {
  resources.AddTemplate("UI/PopUpPanel", MakePopUpPanelTemplate());
  resources.AddTemplate("UI/ConfirmationPopUp", MakeConfirmationPopUpTemplate());
}

}  // namespace fs
