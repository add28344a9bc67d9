// BuildController: a build flow run entirely by animation parameters, for a screen that lays out its
// build canvas, item lists and extra lists in animator states. One button builds / finishes / goes
// back; item buttons open a list of items, extra buttons a second-level list. "CanvasInt" on the
// build animator picks the canvas (0 closed, 3 building, 4 an item list open); each list's own
// animator gets "ItemShow" (1 shown, 2 hidden). Leaving a list puts the gun back to the look its
// object-state saver last captured, so previews made in the list come off.
#pragma once

#include <string>

#include "persistence/SaveAndRestore.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace fs {

class BuildController : public Component {
  FS_COMPONENT(BuildController)

 public:
  static constexpr const char* CANVAS_INT = "CanvasInt";
  static constexpr const char* BUILD_FLAG = "Build";
  static constexpr const char* ITEM_SHOW = "ItemShow";
  enum Canvas { CANVAS_CLOSED = 0, CANVAS_BUILDING = 3, CANVAS_ITEMS = 4 };
  enum ItemShow { ITEM_SHOWN = 1, ITEM_HIDDEN = 2 };
  static constexpr const char* BACK_LABEL = "BACK";
  static constexpr const char* FINISH_LABEL = "FINISH";

  // Configured.
  Ref<Animator> buildAnimator;
  Ref<Label> buildButtonTxt;  // optional: shows the button's text ("", "FINISH" or "BACK")
  Ref<Database::SaveAndRestore> gunSaveAndRestore;  // optional: without it nothing is restored

  BuildController() = default;
  BuildController(const BuildController& o)
      : Component(o), buildAnimator(o.buildAnimator), buildButtonTxt(o.buildButtonTxt), gunSaveAndRestore(o.gunSaveAndRestore) {}

  // The one live controller (the newest made), or nullptr.
  static BuildController* instance() { return _instance; }

  // The build / finish / back button.
  void ShowHideBuild();
  // An item button: opens that list (a second tap while a list is open goes back).
  void ShowItemSelected(Animator* scroller);
  // A button inside an item list: opens a second-level list in place of the item list.
  void ShowExtraItemSeleced(Animator* scroller);
  // Shows this extra button in place of the one shown before.
  void ShowExtraButton(SceneObject* button);

  bool isBuilding() const { return _isBuilding; }
  bool isItemsShowing() const { return _isItemsShowing; }
  bool isItemsExtraShowing() const { return _isItemsExtraShowing; }
  bool isShowingExtraButton() const { return _isShowingExtraButton; }
  const std::string& buttonText() const { return _buttonText; }
  Animator* lastAnimator() const { return _lastAnimator.Get(); }
  Animator* lastExtraAnimator() const { return _lastExtraAnimator.Get(); }
  SceneObject* lastExtraButon() const { return _lastExtraButon.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetCanvas(int value);
  void SetButtonText(std::string text);
  void RestoreGun();
  void HideLastExtraButton();
  static void SetItemShow(Animator* scroller, int value);
  static void ShowList(Animator* scroller, bool show);

  static BuildController* _instance;
  bool _isBuilding = false;
  bool _isItemsShowing = false;
  bool _isItemsExtraShowing = false;
  bool _isShowingExtraButton = false;
  std::string _buttonText;
  Ref<SceneObject> _lastExtraButon;
  Ref<Animator> _lastAnimator;
  Ref<Animator> _lastExtraAnimator;
};

}  // namespace fs
