/*
 * Fills the end-of-stage panel from the game held by LevelManager and offers the ways on. Show
 * also picks the stage number that the next-or-retry button loads, so it must run before
 * OnClickNextOrTryAgain. It needs the coins to be settled by then, which holds once LevelManager
 * raises its game-over events.
 */
#include "range/game/GameOverPanel.h"

#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "economy/AnalyticManager.h"
#include "economy/ResourceManager.h"
#include "platform/data/TypeRegistry.h"
#include "range/game/LevelManager.h"

namespace fs::GamePlay {
namespace {

// A label that is not set is skipped, so a panel may leave out some of the texts.
void SetText(const Ref<Label>& label, const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace

void GameOverPanel::Show(bool win) {
  LevelManager* conductor = LevelManager::Instance.Get();
  if (!conductor) return;
  IsWin = win;
  const RangeGame& game = conductor->Game();
  const Level& level = game.GetLevel();
  SetText(_titleTxt, win ? "STAGE CLEARED" : "TIME UP");
  SetText(_currentLevelTxt, "Stage " + std::to_string(level.LevelNo()));
  SetText(_targetTxt, std::to_string(game.ShootedTargets()));
  SetText(_scoreTxt, std::to_string(game.Score()));
  SetText(_headShotTxt, std::to_string(game.SpecialShots(SpecialShot::HeadShot)));
  SetText(_perfectTxt, std::to_string(game.SpecialShots(SpecialShot::Perfect)));
  std::string needed = ShortestNumber(level.PointsNeededToCompleteLevel());
  SetText(_neededTxt, needed);

  const LevelsGroup* group = ResourceManager::LevelGroupForGun(conductor->ShootingRangeDetails().gunId);
  // Winning stage 4 looks for stage 5. After a loss, or when the gun has no group, next stays
  // null.
  const Level* next = win && group ? group->Find(level.LevelNo() + 1) : nullptr;
  // With no next stage the current number is kept, which is what makes the button retry after a
  // loss.
  _nextLevelNo = next ? next->LevelNo() : level.LevelNo();
  // Hidden only after a win with no stage following it; a lost stage can be tried again.
  if (_nextOrTryAgainBtn) _nextOrTryAgainBtn->SetActive(!win || next);
  SetText(_nextOrTryAgainTxt, win ? "Next Stage" : "Try Again!");

  SetText(_rewardTxt, std::to_string(conductor->RewardedCoins()));
  if (_rewardGroup) _rewardGroup->SetActive(conductor->RewardedCoins() != 0);
  // Activated last, when the texts and the button are already in their final state.
  sceneObject().SetActive(true);

  AnalyticManager::CustomEvent("OnGameOver", {{"Level " + std::to_string(level.LevelNo()),
                                               "Score earned = " + std::to_string(game.Score()) +
                                                   "PointsNeededToCompleteLevel is " + needed}});
}

void GameOverPanel::OnClickNextOrTryAgain() {
  // The gun id and load index are taken from the load record again, so only the stage number can
  // differ from the run just played.
  const ShootingRangeLoadDetails& details = GameManager::MShootingRangeLoadDetails();
  GameManager::LoadTheShootingRange(details.gunId, details.loadIndex, _nextLevelNo);
}

void GameOverPanel::OnClickMenu() { SceneLoader::LoadScene("1 LevelChooser", "Loading"); }

FS_REGISTER_COMPONENT(GameOverPanel) {
  type.Field("_titleTxt", &GameOverPanel::_titleTxt)
      .Field("_scoreTxt", &GameOverPanel::_scoreTxt)
      .Field("_targetTxt", &GameOverPanel::_targetTxt)
      .Field("_headShotTxt", &GameOverPanel::_headShotTxt)
      .Field("_perfectTxt", &GameOverPanel::_perfectTxt)
      .Field("_rewardTxt", &GameOverPanel::_rewardTxt)
      .Field("_neededTxt", &GameOverPanel::_neededTxt)
      .Field("_currentLevelTxt", &GameOverPanel::_currentLevelTxt)
      .Field("_nextOrTryAgainBtn", &GameOverPanel::_nextOrTryAgainBtn)
      .Field("_nextOrTryAgainTxt", &GameOverPanel::_nextOrTryAgainTxt)
      .Field("_rewardGroup", &GameOverPanel::_rewardGroup)
      .Field("IsWin", &GameOverPanel::IsWin);
  type.Operation("OnClickNextOrTryAgain", &GameOverPanel::OnClickNextOrTryAgain)
      .Operation("OnClickMenu", &GameOverPanel::OnClickMenu);
}

}  // namespace fs::GamePlay
