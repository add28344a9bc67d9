/*
 * Runs the camera scene's start-up in order: the load record is copied in Awake, the gun is made
 * in Start, and a late call arms the player once the gun is initialised, then raises GameLoaded
 * and after it GameStarted.
 */
#include "range/camera/LevelManagerCamera.h"

#include "core/LateCall.h"
#include "platform/core/Debug.h"
#include "platform/data/TypeRegistry.h"
#include "range/fps/HeldGun.h"

namespace fs::GamePlay {

void LevelManagerCamera::Awake() {
  Instance = this;
  _details = GameManager::MShootingRangeLoadDetails();
}

void LevelManagerCamera::Start() {
  Ref<Gun> gun = CreateBuiltGun(_details.gunId, _details.loadIndex);
  if (!gun) return;
  Ref<LevelManagerCamera> self(this);
  // The wait also ends if the gun is gone, so the callback checks everything again before arming.
  LateCall::Create(&sceneObject()).Call([gun] { return !gun || gun->Initialized(); },
                                        [self, gun] {
                                          if (!self || !gun || !self->_player) return;
                                          if (!ArmPlayer(*self->_player, *gun, true)) return;
                                          self->_isGameLoaded = true;
                                          GameLoaded.Invoke();
                                          self->StartTheGame();
                                        });
}

void LevelManagerCamera::OnDestroy() {
  // Cleared only while it still points here, so a conductor that has already replaced this one
  // keeps its place.
  if (Instance.Get() == this) Instance = nullptr;
}

FS_REGISTER_COMPONENT(LevelManagerCamera) { type.Field("_player", &LevelManagerCamera::_player); }

}  // namespace fs::GamePlay
