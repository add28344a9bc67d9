/*
 * Keeps the in-game labels current and handles pausing, restarting and leaving. Bind is tried in
 * Start and again in every Update until LevelManager has loaded its game; from then on the score
 * arrives through ScoreChanged, while the clock of a timed stage is read each frame. There is no
 * separate paused flag: the pause panel being active is the paused state, and SetPaused switches
 * it together with the time scale.
 */
#include "range/game/GamePlayPanel.h"

#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "range/game/LevelManager.h"

namespace fs::GamePlay {

void GamePlayPanel::Start() { Bind(); }

void GamePlayPanel::Bind() {
  LevelManager* conductor = LevelManager::Instance.Get();
  // Once subscribed, later calls end here; without that check each frame would add another
  // FillScore handler.
  if (_subscribed || !conductor || !conductor->IsGameLoaded()) return;
  if (_currentLevelText) _currentLevelText->SetText("Stage " + std::to_string(conductor->GetLevel().LevelNo()));
  if (_timerTxt) _timerTxt->sceneObject().SetActive(conductor->Game().IsTimerMode());
  conductor->ScoreChanged.Add(this, &GamePlayPanel::FillScore);
  _subscribed = true;
  // The event reports later changes only, so the starting score is filled in directly.
  FillScore(conductor->Score());
}

void GamePlayPanel::Update() {
  Bind();
  // Waits until the player has hands before giving it to the controls, and stops once they report
  // a player.
  if (LevelManager* conductor = LevelManager::Instance.Get(); conductor && _controls && !_controls->GetPlayer() && conductor->GetGunHand())
    _controls->SetPlayer(conductor->GetPlayer());
  LevelManager* conductor = LevelManager::Instance.Get();
  if (!conductor) return;
  if (_timerTxt && conductor->Game().IsTimerMode()) {
    std::string text = TimerText(conductor->Game().TimeLeftToGameOver());
    // An empty text leaves the last shown time standing.
    if (!text.empty()) _timerTxt->SetText(text);
  }
  if (Input::backPressed()) OnPauseButtonClick();
}

void GamePlayPanel::OnDestroy() {
  LevelManager* conductor = LevelManager::Instance.Get();
  // Undoes only what Bind added, and only while the conductor still exists, as either object may
  // be destroyed first.
  if (_subscribed && conductor) conductor->ScoreChanged.Remove(this, &GamePlayPanel::FillScore);
}

void GamePlayPanel::FillScore(int score) {
  LevelManager* conductor = LevelManager::Instance.Get();
  if (_scoreTxt && conductor) _scoreTxt->SetText(ScoreText(score, conductor->GetLevel().PointsNeededToCompleteLevel()));
}

void GamePlayPanel::OnPauseButtonClick() {
  // Resuming is tested first, so it does not depend on the state of the game.
  if (IsPaused()) {
    SetPaused(false);
    return;
  }
  LevelManager* conductor = LevelManager::Instance.Get();
  if (conductor && conductor->CurrentState() == LevelManager::State::Playing) SetPaused(true);
}

void GamePlayPanel::OnResumeClick() { SetPaused(false); }

void GamePlayPanel::SetPaused(bool paused) {
  if (_pausePanel) _pausePanel->SetActive(paused);
  Time::SetTimeScale(paused ? 0.0f : 1.0f);
}

void GamePlayPanel::OnRestartCLick() {
  // The time scale is global, so a 0 left over from the pause would carry over into the newly
  // loaded range.
  Time::SetTimeScale(1);
  const ShootingRangeLoadDetails& details = GameManager::MShootingRangeLoadDetails();
  GameManager::LoadTheShootingRange(details.gunId, details.loadIndex, details.level);
}

void GamePlayPanel::OnHomeCLick() {
  Time::SetTimeScale(1);
  SceneLoader::LoadScene("1 LevelChooser", "Loading");
}

FS_REGISTER_COMPONENT(GamePlayPanel) {
  type.Field("_scoreTxt", &GamePlayPanel::_scoreTxt)
      .Field("_timerTxt", &GamePlayPanel::_timerTxt)
      .Field("_currentLevelText", &GamePlayPanel::_currentLevelText)
      .Field("_pausePanel", &GamePlayPanel::_pausePanel)
      .Field("_controls", &GamePlayPanel::_controls);
  type.Operation("OnPauseButtonClick", &GamePlayPanel::OnPauseButtonClick)
      .Operation("OnResumeClick", &GamePlayPanel::OnResumeClick)
      .Operation("OnRestartCLick", &GamePlayPanel::OnRestartCLick)
      .Operation("OnHomeCLick", &GamePlayPanel::OnHomeCLick);
}

}  // namespace fs::GamePlay
