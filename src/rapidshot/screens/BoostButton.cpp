/*
 * Ties a button on the panel to one boost. SetBoost subscribes to the boost's activation, which
 * locks the button and shows the timer, while Update rewrites the texts from the boost each frame.
 * A click is only passed on through Clicked; the button does not activate the boost itself.
 */
#include "rapidshot/screens/BoostButton.h"

#include <cmath>

#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/NumberFormat.h"
#include "rapidshot/game/LevelManager.h"

namespace fs::Rapidshot::Game {

void BoostButton::Awake() {
  _button = GetComponent<Button>();
  if (Button* b = _button.Get()) b->onClick.AddPersistentListener<BoostButton>(*this, [](BoostButton& t) { t.OnClick(); });
  if (Label* timer = _timerTxt.Get()) timer->sceneObject().SetActive(false);
}

void BoostButton::SetBoost(IBoost* boost) {
  // Returning early for the same boost keeps the handler from being added twice.
  if (boost == _boost) return;
  if (!boost) throw InvalidOperationException("A boost button needs a boost");
  if (_boost) throw InvalidOperationException("This boost button already has its boost");
  boost->ActivationChanged.Add(this, &BoostButton::OnActivationChanged);
  _boost = boost;
  // Called by hand because a boost that is already running raised its event before this button
  // subscribed.
  OnActivationChanged(boost, boost->Active());
}

bool BoostButton::Interactable() const {
  Button* b = _button.Get();
  return b && b->interactable();
}

void BoostButton::OnActivationChanged(IBoost*, bool active) {
  if (Button* b = _button.Get()) b->SetInteractable(!active);
  if (Label* timer = _timerTxt.Get()) timer->sceneObject().SetActive(active);
}

void BoostButton::Update() {
  if (!_boost) return;
  if (Label* l = _priceTxt.Get()) l->SetText(FormatN0(_boost->Price()));
  // The fraction is cut off, so 4.9 s shows as "4s" and the last second as "0s".
  if (Label* l = _timerTxt.Get()) l->SetText(std::to_string(static_cast<int>(std::trunc(_boost->TimeLeft()))) + "s");
  if (Label* l = _lvlTxt.Get()) l->SetText("Lv " + std::to_string(_boost->Level()));
}

void BoostButton::OnClick() { Clicked.Invoke(this); }

void BoostButton::OnDestroy() {
  // The conductor's boosts go with the scene too; only unsubscribe from one that is still there.
  LevelManager* conductor = LevelManager::Instance.Get();
  // Instance is tested before _boost is used, since the conductor frees its boosts in its own
  // OnDestroy and clears Instance there. The comparison confirms that the boost is one the
  // conductor still holds.
  if (_boost && conductor && conductor->GetBoost(_boost->BoostType()) == _boost)
    _boost->ActivationChanged.Remove(this, &BoostButton::OnActivationChanged);
}

FS_REGISTER_COMPONENT(BoostButton) {
  type.Field("_lvlTxt", &BoostButton::_lvlTxt).Field("_timerTxt", &BoostButton::_timerTxt).Field("_priceTxt", &BoostButton::_priceTxt);
  type.Operation("OnClick", &BoostButton::OnClick);
}

}  // namespace fs::Rapidshot::Game
