// CoinsText: the coin label. Small changes show at once; larger ones count up or down over
// `_coinChangeTime` seconds.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace fs {

class CoinsText : public Component {
  FS_COMPONENT(CoinsText)

 public:
  Ref<Label> _text;
  int _coins = 0;  // the value shown
  int _maxInstanceUpdateCoinsChange = 1;
  float _coinChangeTime = 1.0f;
  float _coinsChangeSpeed = 0.0f;  // coins per second of the running count

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnCoinsChanged(int coins);
  void Refresh();
  double _exact = 0;  // the count between whole coins
};

}  // namespace fs
