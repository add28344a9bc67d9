/*
 * Fills a reward tile from a view model and reports clicks on its button, and runs a message panel
 * that calls back on OK. The tile keeps the model it was given, so a handler of Clicked can read
 * it back from the tile it receives. Widget references are tested before use, so a layout may
 * leave some of them out.
 */
#include "economy/RewardTileUI.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/NumberFormat.h"

namespace fs {

void RewardTileUI::Awake() {
  if (Button* b = _getBtn.Get()) b->onClick.AddPersistentListener<RewardTileUI>(*this, [](RewardTileUI& t) { t.Clicked.Invoke(t); });
}

void RewardTileUI::SetMViewModel(ViewModel model) {
  if (Label* l = _titleTxt.Get()) l->SetText(model.Title);
  if (Label* l = _priceTxt.Get()) l->SetText(FormatN0(model.Price));
  if (SceneObject* g = _progressGroup.Get()) g->SetActive(model.HaveValue);
  if (model.HaveValue) {
    // An empty range reads as no progress rather than a bar full of NaN.
    float fraction = model.MaxValue > 0 ? model.Value / model.MaxValue : 0.0f;
    // The fraction is mapped onto the slider's own range: value 3 of 12 is 0.25, which on a slider
    // from 0 to 8 stands at 2.
    if (Slider* s = _progressSlider.Get())
      s->SetValueWithoutNotify(s->minValue() + fraction * (s->maxValue() - s->minValue()));
    // The casts drop the decimals, so 2.9 of 5 reads "2/5".
    if (Label* l = _sliderTxt.Get())
      l->SetText(std::to_string(static_cast<int>(model.Value)) + "/" + std::to_string(static_cast<int>(model.MaxValue)));
  }
  SetActive(model.Active);
  // Moved last, because the lines above still read the model; this also replaces the Active flag
  // SetActive has just written, with the same value.
  _mViewModel = std::move(model);
}

// Asks the button rather than the stored model, so a tile without a button is never active.
bool RewardTileUI::Active() const {
  Button* b = _getBtn.Get();
  return b && b->interactable();
}

void RewardTileUI::SetActive(bool active) {
  _mViewModel.Active = active;
  if (Button* b = _getBtn.Get()) b->SetInteractable(active);
}

void RewardPannelScript::InitUI(RewardTile t, std::function<void()> callback) {
  if (Label* l = titleTxt.Get()) l->SetText(t.title);
  if (Label* l = messageTxt.Get()) l->SetText(t.message);
  sceneObject().SetActive(true);
  // The labels have taken their texts by now, so the strings can be moved out of t.
  _rewardTile = std::move(t);
  _callback = std::move(callback);
}

void RewardPannelScript::OkButton() {
  // InitUI assigns _callback, which would replace the function object while it is still running;
  // the local copy lasts until the call returns.
  auto callback = _callback;  // it may open the panel again
  if (callback) callback();
  sceneObject().SetActive(false);
}

FS_REGISTER_COMPONENT(RewardTileUI) {
  type.Field("_getBtn", &RewardTileUI::_getBtn)
      .Field("_titleTxt", &RewardTileUI::_titleTxt)
      .Field("_priceTxt", &RewardTileUI::_priceTxt)
      .Field("_sliderTxt", &RewardTileUI::_sliderTxt)
      .Field("_progressGroup", &RewardTileUI::_progressGroup)
      .Field("_progressSlider", &RewardTileUI::_progressSlider);
}
FS_REGISTER_COMPONENT(RewardPannelScript) {
  type.Field("titleTxt", &RewardPannelScript::titleTxt).Field("messageTxt", &RewardPannelScript::messageTxt);
  type.Operation("OkButton", &RewardPannelScript::OkButton);
}

}  // namespace fs
