/*
 * Shows the coin balance and animates it towards the real one. A change event just sets the speed;
 * Update then moves the count each frame until the shown value equals the balance, which it reads
 * afresh every time.
 */
#include "economy/CoinsText.h"

#include <cmath>
#include <cstdlib>

#include "economy/ResourceManager.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/NumberFormat.h"

namespace fs {

namespace {
constexpr float kJumpSpeed = 100000;
}

// Subscribed while active only, so that a label switched off and on again is not subscribed twice.
void CoinsText::OnEnable() {
  // Starts from the current balance, so changes made while the label was inactive appear without
  // counting.
  _coins = ResourceManager::Coins();
  _exact = _coins;
  Refresh();
  ResourceManager::CoinsChanged.Add(this, &CoinsText::OnCoinsChanged);
}

void CoinsText::OnDisable() { ResourceManager::CoinsChanged.Remove(this, &CoinsText::OnCoinsChanged); }

void CoinsText::OnCoinsChanged(int coins) {
  // Measured from the running count, so a change arriving mid-count restarts the full duration
  // over what remains. From 100 to 600 in 1 second gives 500 coins per second.
  double d = std::abs(static_cast<double>(coins) - _exact);
  _coinsChangeSpeed = d > _maxInstanceUpdateCoinsChange && _coinChangeTime > 0
                          ? static_cast<float>(d / _coinChangeTime)
                          : kJumpSpeed;
}

void CoinsText::Update() {
  int target = ResourceManager::Coins();
  if (_coins == target) return;
  double step = static_cast<double>(_coinsChangeSpeed > 0 ? _coinsChangeSpeed : kJumpSpeed) * Time::deltaTime();
  double diff = target - _exact;
  // Lands exactly on the target when it is within one step, which prevents overshoot. The fraction
  // must be kept: at 2 coins per second and 0.1 second frames, steps of 0.2 would be truncated
  // away in an int.
  _exact = std::abs(diff) <= step ? target : _exact + (diff > 0 ? step : -step);
  _coins = static_cast<int>(std::trunc(_exact));
  Refresh();
}

void CoinsText::Refresh() {
  if (Label* l = _text.Get()) l->SetText(FormatN0(_coins));
}

FS_REGISTER_COMPONENT(CoinsText) {
  type.Field("_text", &CoinsText::_text)
      .Field("_coins", &CoinsText::_coins)
      .Field("_maxInstanceUpdateCoinsChange", &CoinsText::_maxInstanceUpdateCoinsChange)
      .Field("_coinChangeTime", &CoinsText::_coinChangeTime)
      .Field("_coinsChangeSpeed", &CoinsText::_coinsChangeSpeed);
}

}  // namespace fs
