// Rapidshot::Game::DropItemUI: a coin or diamond pickup thrown by a destroyed target. A click on it
// raises Clicked (the play panel pays it and hides it); left alone it hides after its active time.
// Once hidden it raises nothing more, so a pickup pays at most once.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "rapidshot/Model.h"
#include "rapidshot/game/ModeComponent.h"

namespace fs::Rapidshot::Game {

class DropItemUI : public Component, public IPointerClickHandler {
  FS_RAPIDSHOT_COMPONENT(DropItemUI)

 public:
  Event<DropItemUI*> Clicked, Hided;

  // ---- configured ----
  Model::CurrencyType _currencyType = Model::CurrencyType::Coin;
  float _activeTime = 6;  // seconds before it vanishes
  Ref<Label> _valTxt;

  Model::CurrencyType CurrencyType() const { return _currencyType; }
  float ActiveTime() const { return _activeTime; }
  int Value() const { return _value; }
  void SetValue(int value);
  bool Hidden() const { return _hidden; }
  // Raises Hided and destroys the pickup's object (at the end of the frame).
  void Hide();

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Update() override;

 private:
  int _value = 0;
  bool _hidden = false;
};

}  // namespace fs::Rapidshot::Game
