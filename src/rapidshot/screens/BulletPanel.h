// BulletPanel: one gun's rounds as a strip of bullet images; image i shows while the gun holds more
// than i rounds.
#pragma once

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "rapidshot/game/Gun.h"

namespace fs::Rapidshot::Game {

class BulletPanel : public Component {
  FS_RAPIDSHOT_COMPONENT(BulletPanel)

 public:
  std::string _bulletTemplate;  // one bullet image

  int MaxBullets() const { return _maxBullets; }
  void SetMaxBullets(int count);
  int CurrentBullets() const { return _currentBullets; }
  void SetCurrentBullets(int count);
  Rapidshot::Gun* GetGun() const { return _gun.Get(); }
  void SetGun(Rapidshot::Gun* gun);
  size_t ImageCount() const { return _bullets.size(); }

 protected:
  void Update() override;

 private:
  std::vector<Ref<SceneObject>> _bullets;
  int _maxBullets = 0, _currentBullets = 0;
  Ref<Rapidshot::Gun> _gun;
};

}  // namespace fs::Rapidshot::Game
