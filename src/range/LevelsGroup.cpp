/*
 * Looks stages up by number and registers the level records and the group asset with their data
 * fields. The searches scan the whole list as needed and do not rely on it being sorted. The
 * pointers they return point into _levels, so they hold only while that list is unchanged.
 */
#include "range/LevelsGroup.h"

#include "platform/data/TypeRegistry.h"

namespace fs::GamePlay {

// _reward is not a parameter and stays 0 for a level built this way.
Level::Level(EnvironmentSetup environment, const TargetSettings&, GamePlaySettings gamePlay, int levelNo, int pointsNeeded)
    : _levelNo(levelNo),
      _pointsNeededToCompleteLevel(static_cast<float>(pointsNeeded)),
      _mEnvironmentSetup(std::move(environment)),
      _mGamePlaySettings(gamePlay) {}

const Level* LevelsGroup::Find(int levelNo) const {
  for (const auto& l : _levels)
    if (l.LevelNo() == levelNo) return &l;
  return nullptr;
}

// The strict comparison keeps the first of two levels with equal numbers.
const Level* LevelsGroup::LevelAfter(int levelNo) const {
  const Level* next = nullptr;
  for (const auto& l : _levels)
    if (l.LevelNo() > levelNo && (!next || l.LevelNo() < next->LevelNo())) next = &l;
  return next;
}

// With stages 1, 2 and 5: completed 0 gives 1; completed 2 finds no 3 and gives 5; completed 5 has
// nothing above it and gives 5 again. The last scan runs only when no number exceeds `completed`,
// so nullptr comes only from an empty list.
const Level* LevelsGroup::LevelToPlay(int completed) const {
  if (const Level* next = Find(completed + 1)) return next;
  if (const Level* next = LevelAfter(completed)) return next;
  const Level* replay = nullptr;
  for (const auto& l : _levels)
    if (l.LevelNo() <= completed && (!replay || l.LevelNo() > replay->LevelNo())) replay = &l;
  return replay;
}

FS_REGISTER_RECORD(TargetSettings) {
  type.Field("_maxTargetsAtATime", &TargetSettings::_maxTargetsAtATime)
      .Field("_timeOutForTarget", &TargetSettings::_timeOutForTarget)
      .Field("_speedOfTarget", &TargetSettings::_speedOfTarget)
      .Field("_targetHp", &TargetSettings::_targetHp)
      .Field("_selectableProForMove", &TargetSettings::_selectableProForMove);
}
FS_REGISTER_RECORD(Level::EnvironmentSetup) {
  type.Field("_environment", &Level::EnvironmentSetup::_environment)
      .Field("_targetManagerPref", &Level::EnvironmentSetup::_targetManagerPref);
}
FS_REGISTER_RECORD(Level::GamePlaySettings) {
  type.Field("_gamePlayTime", &Level::GamePlaySettings::_gamePlayTime).Field("_noTime", &Level::GamePlaySettings::_noTime);
}
FS_REGISTER_RECORD(Level) {
  type.Field("_levelNo", &Level::_levelNo)
      .Field("_pointsNeededToCompleteLevel", &Level::_pointsNeededToCompleteLevel)
      .Field("_mEnvironmentSetup", &Level::_mEnvironmentSetup)
      .Field("_mGamePlaySettings", &Level::_mGamePlaySettings)
      .Field("_reward", &Level::_reward);
}
FS_REGISTER_ASSET(LevelsGroup) { type.Field("_levels", &LevelsGroup::_levels); }

}  // namespace fs::GamePlay
