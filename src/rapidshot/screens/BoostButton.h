// BoostButton: one boost's button on the play panel: its level, activation price and, while it runs,
// the seconds left. It takes no clicks while its boost is on. It gets its boost exactly once.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"
#include "rapidshot/game/Boost.h"
#include "rapidshot/game/ModeComponent.h"

namespace fs::Rapidshot::Game {

class BoostButton : public Component {
  FS_RAPIDSHOT_COMPONENT(BoostButton)

 public:
  Event<BoostButton*> Clicked;
  Ref<Label> _lvlTxt, _timerTxt, _priceTxt;

  IBoost* GetBoost() const { return _boost; }
  // Refuses none, and a second, different boost (InvalidOperationException).
  void SetBoost(IBoost* boost);
  bool Interactable() const;
  void OnClick();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnActivationChanged(IBoost* boost, bool active);

  IBoost* _boost = nullptr;  // owned by the conductor, which outlives the panel's buttons
  Ref<Button> _button;
};

}  // namespace fs::Rapidshot::Game
