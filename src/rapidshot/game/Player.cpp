/*
 * Reads the pointer each frame and turns a fresh press into one Shoot call per gun, passing each
 * hit on to the conductor's current target. It keeps its own copy of the boost flags beside those
 * in the guns, so that a gun set later can be brought into line.
 */
#include "rapidshot/game/Player.h"

#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "rapidshot/game/LevelManager.h"
#include "rapidshot/game/Target.h"

namespace fs::Rapidshot::Game {

std::vector<Rapidshot::Gun*> Player::Guns() const {
  std::vector<Rapidshot::Gun*> guns;
  if (Rapidshot::Gun* g = _firstGun.Get()) guns.push_back(g);
  if (Rapidshot::Gun* g = _secondGun.Get()) guns.push_back(g);
  return guns;
}

void Player::SetFirstGun(Rapidshot::Gun* gun) {
  _firstGun = gun;
  if (gun) {
    // A gun that arrives while a boost is running starts with it on.
    gun->SetFireRateBoost(_fireRateBoost);
    gun->SetDamageBoost(_damageBoost);
  }
}

Target* Player::GetTarget() const {
  LevelManager* conductor = LevelManager::Instance.Get();
  return conductor ? conductor->GetTarget() : nullptr;
}

void Player::SetFireRateBoost(bool on) {
  for (Rapidshot::Gun* g : Guns()) g->SetFireRateBoost(on);
  _fireRateBoost = on;
}

void Player::SetDamageBoost(bool on) {
  for (Rapidshot::Gun* g : Guns()) g->SetDamageBoost(on);
  _damageBoost = on;
}

void Player::Update() {
  // The count is checked first because touch 0 exists only when a finger is down. Further fingers
  // are not looked at.
  const bool touchBegan = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
  if (!(touchBegan || Input::GetMouseButtonDown(0)) || EventSystem::IsPointerOverUi()) return;
  for (Rapidshot::Gun* gun : Guns()) {
    std::optional<ShootInfo> hit = gun->Shoot();
    if (!hit) continue;
    // Looked up anew for each gun, since handlers of the previous hit may have replaced the
    // target.
    if (Target* target = GetTarget()) target->Shoot(*hit);
  }
}

FS_REGISTER_COMPONENT(Player) {
  type.Field("_firstGun", &Player::_firstGun).Field("_secondGun", &Player::_secondGun);
}

}  // namespace fs::Rapidshot::Game
