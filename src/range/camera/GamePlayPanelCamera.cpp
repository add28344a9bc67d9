/*
 * Hooks the first-person controls to the conductor's player and runs pausing through the time
 * scale. The pause panel's active state is itself the pause flag, so the button, the Back key and
 * OnDestroy agree without a separate variable.
 */
#include "range/camera/GamePlayPanelCamera.h"

#include "core/GameManager.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "range/camera/LevelManagerCamera.h"

namespace fs::GamePlay {

void GamePlayPanelCamera::Update() {
  // Tried on each frame until the player has hands. The GetPlayer check is needed because
  // SetPlayer throws when a player is already set.
  if (LevelManagerCamera* conductor = LevelManagerCamera::Instance.Get();
      conductor && _controls && !_controls->GetPlayer() && conductor->GetGunHand())
    _controls->SetPlayer(conductor->GetPlayer());
  if (Input::backPressed()) OnPauseButtonClick();
}

void GamePlayPanelCamera::OnPauseButtonClick() {
  const bool pause = !IsPaused();
  if (_pausePanel) _pausePanel->SetActive(pause);
  Time::SetTimeScale(pause ? 0.0f : 1.0f);
}

void GamePlayPanelCamera::OnHomeCLick() {
  // Time runs again before the load record is read and the gun scene is asked for.
  Time::SetTimeScale(1);
  const ShootingRangeLoadDetails& details = GameManager::MShootingRangeLoadDetails();
  GameManager::LoadTheBuild(details.gunId, details.loadIndex);
}

void GamePlayPanelCamera::OnDestroy() {
  // Leaving while paused never leaves the next scene standing still.
  if (IsPaused()) Time::SetTimeScale(1);
}

FS_REGISTER_COMPONENT(GamePlayPanelCamera) {
  type.Field("_controls", &GamePlayPanelCamera::_controls).Field("_pausePanel", &GamePlayPanelCamera::_pausePanel);
  type.Operation("OnPauseButtonClick", &GamePlayPanelCamera::OnPauseButtonClick).Operation("OnHomeCLick", &GamePlayPanelCamera::OnHomeCLick);
}

}  // namespace fs::GamePlay
