/*
 * Keeps a strip of bullet images in step with one gun. SetGun sizes the strip to the gun's
 * capacity and takes its current rounds; after that Update compares the gun's count with the last
 * one drawn and touches the images only when they differ.
 */
#include "rapidshot/screens/BulletPanel.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "rapidshot/game/Templates.h"

namespace fs::Rapidshot::Game {

void BulletPanel::SetMaxBullets(int count) {
  count = std::max(count, 0);
  while (static_cast<int>(_bullets.size()) > count) {
    if (SceneObject* last = _bullets.back().Get()) DestroyImmediate(last);
    _bullets.pop_back();
  }
  while (static_cast<int>(_bullets.size()) < count) {
    SceneObject* image = PutUpUnder(_bulletTemplate, transform());
    if (!image) break;
    _bullets.emplace_back(image);
  }
  _maxBullets = count;
  // New images have not been matched to the rounds yet, so the stored count is applied again: with
  // 6 images and 4 rounds, images 0 to 3 show.
  SetCurrentBullets(_currentBullets);
}

void BulletPanel::SetCurrentBullets(int count) {
  for (size_t i = 0; i < _bullets.size(); ++i)
    if (SceneObject* image = _bullets[i].Get()) image->SetActive(static_cast<int>(i) < count);
  _currentBullets = count;
}

void BulletPanel::SetGun(Rapidshot::Gun* gun) {
  if (gun) {
    SetMaxBullets(gun->MaxBullet());
    SetCurrentBullets(gun->CurrentBullet());
  }
  _gun = gun;
}

void BulletPanel::Update() {
  if (Rapidshot::Gun* gun = _gun.Get())
    if (gun->CurrentBullet() != _currentBullets) SetCurrentBullets(gun->CurrentBullet());
}

FS_REGISTER_COMPONENT(BulletPanel) { type.Field("_bulletTemplate", &BulletPanel::_bulletTemplate); }

}  // namespace fs::Rapidshot::Game
