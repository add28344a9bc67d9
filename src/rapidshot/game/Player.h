// Rapidshot::Game::Player: turns taps into shots. A tap that goes down away from the interface fires
// each of its guns once at the conductor's target; the boost flags are handed to every gun.
#pragma once

#include <vector>

#include "rapidshot/game/Gun.h"

namespace fs::Rapidshot::Game {

class Target;

class Player : public Component {
  FS_RAPIDSHOT_COMPONENT(Player)

 public:
  Ref<Rapidshot::Gun> _firstGun, _secondGun;  // nothing in the mode sets a second gun

  Rapidshot::Gun* FirstGun() const { return _firstGun.Get(); }
  void SetFirstGun(Rapidshot::Gun* gun);
  Rapidshot::Gun* SecondGun() const { return _secondGun.Get(); }
  std::vector<Rapidshot::Gun*> Guns() const;
  Target* GetTarget() const;

  bool FireRateBoost() const { return _fireRateBoost; }
  void SetFireRateBoost(bool on);
  bool DamageBoost() const { return _damageBoost; }
  void SetDamageBoost(bool on);

 protected:
  void Update() override;

 private:
  bool _fireRateBoost = false, _damageBoost = false;
};

}  // namespace fs::Rapidshot::Game
