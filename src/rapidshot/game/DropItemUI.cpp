/*
 * Counts a pickup's life down and ends it through Hide, whether the time runs out or a caller
 * hides it. A click only raises Clicked, so the listener has to pay and call Hide.
 */
#include "rapidshot/game/DropItemUI.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/NumberFormat.h"

namespace fs::Rapidshot::Game {

void DropItemUI::SetValue(int value) {
  _value = value;
  if (_valTxt) _valTxt->SetText(FormatN0(value));
}

void DropItemUI::Hide() {
  if (_hidden) return;
  // Set before the event, so a listener that calls Hide again returns at once, and later clicks
  // are ignored.
  _hidden = true;
  Hided.Invoke(this);
  Destroy(&sceneObject());
}

void DropItemUI::OnPointerClick(PointerEventData&) {
  if (!_hidden) Clicked.Invoke(this);
}

void DropItemUI::Update() {
  if (_hidden) return;
  _activeTime -= Time::deltaTime();
  if (_activeTime <= 0) Hide();
}

FS_REGISTER_COMPONENT(DropItemUI) {
  type.Enum<Model::CurrencyType>({{"Diamond", Model::CurrencyType::Diamond}, {"Coin", Model::CurrencyType::Coin}},
                                 "CurrencyType");
  type.Field("_currencyType", &DropItemUI::_currencyType)
      .Field("_activeTime", &DropItemUI::_activeTime)
      .Field("_valTxt", &DropItemUI::_valTxt);
}

}  // namespace fs::Rapidshot::Game
