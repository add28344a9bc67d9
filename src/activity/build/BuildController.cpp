#include "activity/build/BuildController.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "ui/ShowHideable.h"

namespace fs {

BuildController* BuildController::_instance = nullptr;

void BuildController::Awake() { _instance = this; }

void BuildController::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void BuildController::SetCanvas(int value) {
  if (Animator* a = buildAnimator.Get()) a->SetInteger(CANVAS_INT, value);
}

void BuildController::SetButtonText(std::string text) {
  _buttonText = std::move(text);
  if (Label* label = buildButtonTxt.Get()) label->text = _buttonText;
}

void BuildController::SetItemShow(Animator* scroller, int value) {
  if (scroller) scroller->SetInteger(ITEM_SHOW, value);
}

// A flag is set on a list while it is on (an animator that is off keeps none): after showing it,
// before hiding it. A list shows and hides through its own show/hide component when it has one (it animates), else
// its object is switched on or off.
void BuildController::ShowList(Animator* scroller, bool show) {
  if (!scroller) return;
  if (auto* list = scroller->sceneObject().GetComponent<IShowHideable>()) {
    if (show)
      list->Show(true, {});
    else
      list->Hide(true, {});
    return;
  }
  scroller->sceneObject().SetActive(show);
}

// Previews made while a list was open come off: the gun goes back to the saver's last capture,
// held in memory (nothing is read from the store).
void BuildController::RestoreGun() {
  if (Database::SaveAndRestore* saver = gunSaveAndRestore.Get())
    saver->Refresh(true);
  else
    Debug::LogWarning("Build controller '" + name() + "' has no object-state saver: the gun is not restored");
}

void BuildController::HideLastExtraButton() {
  if (SceneObject* button = _lastExtraButon.Get()) button->SetActive(false);
  _isShowingExtraButton = false;
}

void BuildController::ShowHideBuild() {
  if (_isItemsExtraShowing) {  // back from a second-level list to its item list
    _isItemsExtraShowing = false;
    SetItemShow(_lastExtraAnimator.Get(), ITEM_HIDDEN);
    _isItemsShowing = true;
    ShowList(_lastExtraAnimator.Get(), false);
    ShowList(_lastAnimator.Get(), true);
    SetItemShow(_lastAnimator.Get(), ITEM_SHOWN);
    RestoreGun();
    return;
  }
  if (_buttonText != BACK_LABEL) {  // build, or finish building
    if (_isBuilding) {
      SetCanvas(CANVAS_CLOSED);
      SetButtonText("");
      _isBuilding = false;
    } else {
      SetCanvas(CANVAS_BUILDING);
      SetButtonText(FINISH_LABEL);
      _isBuilding = true;
    }
    return;
  }
  // Back from an item list to the build canvas.
  RestoreGun();
  if (_isShowingExtraButton) HideLastExtraButton();
  SetCanvas(CANVAS_BUILDING);
  _isBuilding = true;
  SetButtonText(FINISH_LABEL);
  _isItemsShowing = false;
  if (Animator* last = _lastAnimator.Get()) {
    SetItemShow(last, ITEM_HIDDEN);
    ShowList(last, false);
  }
}

void BuildController::ShowItemSelected(Animator* scroller) {
  if (!scroller) {
    Debug::LogWarning("Build controller '" + name() + "': an item button names no list");
    return;
  }
  ShowList(scroller, true);
  if (_isItemsShowing) {  // a second item tap goes back to the canvas
    ShowHideBuild();
    _isItemsShowing = false;
    // Another item's list was just shown: it goes with its flag, not left on while flagged hidden.
    SetItemShow(scroller, ITEM_HIDDEN);
    ShowList(scroller, false);
    return;
  }
  if (Animator* a = buildAnimator.Get()) a->SetBool(BUILD_FLAG, false);
  SetButtonText(BACK_LABEL);
  _isItemsShowing = true;
  SetCanvas(CANVAS_ITEMS);
  SetItemShow(scroller, ITEM_SHOWN);
  _isBuilding = false;
  _lastAnimator = scroller;
}

void BuildController::ShowExtraItemSeleced(Animator* scroller) {
  if (!scroller) {
    Debug::LogWarning("Build controller '" + name() + "': an extra button names no list");
    return;
  }
  HideLastExtraButton();
  ShowList(scroller, true);
  SetItemShow(scroller, ITEM_SHOWN);
  _lastExtraAnimator = scroller;
  _isItemsShowing = false;
  _isItemsExtraShowing = true;
  if (Animator* last = _lastAnimator.Get()) {
    SetItemShow(last, ITEM_HIDDEN);
    ShowList(last, false);
  }
}

void BuildController::ShowExtraButton(SceneObject* button) {
  HideLastExtraButton();
  if (!button) return;
  button->SetActive(true);
  _lastExtraButon = button;
  _isShowingExtraButton = true;
}

FS_REGISTER_COMPONENT(BuildController) {
  type.Field("buildAnimator", &BuildController::buildAnimator)
      .Field("buildButtonTxt", &BuildController::buildButtonTxt)
      .Field("gunSaveAndRestore", &BuildController::gunSaveAndRestore);
  type.Operation("ShowHideBuild", &BuildController::ShowHideBuild)
      .Operation("ShowItemSelected", &BuildController::ShowItemSelected)
      .Operation("ShowExtraItemSeleced", &BuildController::ShowExtraItemSeleced)
      .Operation("ShowExtraButton", &BuildController::ShowExtraButton);
}

}  // namespace fs
