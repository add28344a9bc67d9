/*
 * Switches the range scene from playing to its result when LevelManager raises its static events.
 * It listens only while enabled.
 */
#include "range/game/UIManager.h"

#include "economy/AdsManager.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "range/game/LevelManager.h"

namespace fs::GamePlay {

void UIManager::OnEnable() {
  // The event is static and the lambda holds this, so OnDisable must remove it by its token or a
  // later game over would call into a destroyed component.
  _gameOverToken = LevelManager::GameOver.Add([this](bool win) { OnGameOver(win); });
  _wonToken = LevelManager::OnGameOver.Add(&UIManager::CountWonGame);
}

void UIManager::OnDisable() {
  LevelManager::GameOver.Remove(_gameOverToken);
  LevelManager::OnGameOver.Remove(_wonToken);
}

void UIManager::OnGameOver(bool win) {
  if (_gamePlayPanel) {
    if (_gamePlayPanel->IsPaused()) _gamePlayPanel->OnResumeClick();
    _gamePlayPanel->sceneObject().SetActive(false);
  }
  // Set even when there is no in-game panel to resume.
  Time::SetTimeScale(1);
  if (_gameOverPanel) _gameOverPanel->Show(win);
}

void UIManager::CountWonGame() {
  if (AdsManager* ads = AdsManager::Instance()) ads->OnGameOver();
}

FS_REGISTER_COMPONENT(UIManager) {
  type.Field("_gamePlayPanel", &UIManager::_gamePlayPanel).Field("_gameOverPanel", &UIManager::_gameOverPanel);
}

}  // namespace fs::GamePlay
