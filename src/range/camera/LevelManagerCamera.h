// LevelManagerCamera: the conductor of "ShootingCamera": the built gun held in first person over the
// device camera's picture, with no targets, score or clock. It makes the gun of the load record,
// and once the gun is set up puts it in the player's hands (its shots cast no ray) and starts.
#pragma once

#include "core/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "range/fps/Player.h"

namespace fs::GamePlay {

class LevelManagerCamera : public Component {
  FS_COMPONENT(LevelManagerCamera)

 public:
  static inline Ref<LevelManagerCamera> Instance;
  static inline Event<> GameLoaded;
  static inline Event<> GameStarted;

  Ref<Player> _player;

  Player* GetPlayer() const { return _player.Get(); }
  GunHand* GetGunHand() const { return _player ? _player->GetGunHand() : nullptr; }
  bool IsGameLoaded() const { return _isGameLoaded; }
  const ShootingRangeLoadDetails& ShootingRangeDetails() const { return _details; }
  void StartTheGame() { GameStarted.Invoke(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  ShootingRangeLoadDetails _details;
  bool _isGameLoaded = false;
};

}  // namespace fs::GamePlay
