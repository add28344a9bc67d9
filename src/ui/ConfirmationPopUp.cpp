/*
 * One popup object serves many questions: SetTile stores the details and rewrites the labels,
 * buttons and colours from them, and a later click reads the callback from the same stored
 * details. Showing the popup is a separate step, through SetActive.
 */
#include "ui/ConfirmationPopUp.h"
#include "platform/data/TypeRegistry.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "ui/PopUpPanel.h"
#include "ui/UiBuilder.h"

namespace fs {

namespace {
void SetLabel(const Ref<SceneObject>& button, const std::string& text) {
  if (SceneObject* b = button.Get())
    if (Label* l = ButtonLabel(*b)) l->SetText(text);
}
void Show(const Ref<SceneObject>& button, bool show) {
  if (SceneObject* b = button.Get()) b->SetActive(show);
}
// The button's own colour is remembered on the first call, before anything is painted over it. A
// normal question after a destructive one can then get it back.
void Paint(const Ref<SceneObject>& button, std::optional<Color>& own, Color destructive, bool isDestructive) {
  Image* image = button.Get() ? button->GetComponent<Image>() : nullptr;
  if (!image) return;
  if (!own) own = image->color;
  image->color = isDestructive ? destructive : *own;
}
}  // namespace

void ConfirmationPopUp::SetTile(PopUpDetails details) {
  // The details are moved away here, so everything below reads _tile and not the parameter.
  _tile = std::move(details);
  if (Label* m = messageTxt.Get()) m->SetText(_tile.message);
  if (Label* h = topHeaderTxt.Get()) h->SetText(_tile.topHeader);
  // An empty title falls back to Yes or No, while an empty message or header is shown empty. The
  // OK button keeps the label it has.
  SetLabel(yesButton, _tile.positiveTitle.empty() ? "Yes" : _tile.positiveTitle);
  SetLabel(noButton, _tile.negativeTitle.empty() ? "No" : _tile.negativeTitle);
  Show(yesButton, !_tile.onlyPositive);
  Show(noButton, !_tile.onlyPositive);
  Show(okButton, _tile.onlyPositive);
  Paint(yesButton, _yesColor, UiBuilder::Palette::Negative, _tile.destructive);
  Paint(noButton, _noColor, UiBuilder::Palette::Neutral, _tile.destructive);
}

bool ConfirmationPopUp::Active() const { return sceneObject().activeSelf(); }
void ConfirmationPopUp::SetActive(bool active) { sceneObject().SetActive(active); }

void ConfirmationPopUp::OnClickPositive() {
  // Running a copy keeps the function alive if the callback calls SetTile, which replaces
  // _tile.OnResult.
  auto result = _tile.OnResult;  // the callback may write a new tile
  if (result) result(true);
}

void ConfirmationPopUp::OnClickNegative() {
  auto result = _tile.OnResult;
  if (result) result(false);
  // Comes after the callback, so the popup is still active while the answer is handled.
  SetActive(false);
}

void ConfirmationPopUp::Update() {
  // Back counts as the negative answer even for a single OK question, so the callback then gets
  // false.
  if (BackKeyHolder::Questions().Take(EventSystem::BackKeyDown())) OnClickNegative();
}

FS_REGISTER_COMPONENT(ConfirmationPopUp) {
  type.Field("messageTxt", &ConfirmationPopUp::messageTxt)
      .Field("topHeaderTxt", &ConfirmationPopUp::topHeaderTxt)
      .Field("yesButton", &ConfirmationPopUp::yesButton)
      .Field("noButton", &ConfirmationPopUp::noButton)
      .Field("okButton", &ConfirmationPopUp::okButton);
  type.Operation("OnClickPositive", &ConfirmationPopUp::OnClickPositive)
      .Operation("OnClickNegative", &ConfirmationPopUp::OnClickNegative)
      .Operation("SetActive", &ConfirmationPopUp::SetActive);
}

}  // namespace fs
