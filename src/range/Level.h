// Level: one stage of a gun's shooting range, read-only once loaded: its number, the score that wins
// it, what it spawns, how long it lasts and the coins its first completion pays. TargetSettings is
// the spawn tuning a target manager can be handed at once.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace fs::GamePlay {

struct TargetSettings {
  int _maxTargetsAtATime = 1;
  float _timeOutForTarget = 0;  // seconds
  float _speedOfTarget = 0;     // units per second
  float _targetHp = 0;
  float _selectableProForMove = 0;  // 0-1

  int MaxTargetsAtATime() const { return _maxTargetsAtATime; }
  float TimeOutForTarget() const { return _timeOutForTarget; }
  float SpeedOfTheTarget() const { return _speedOfTarget; }
  float TargetHp() const { return _targetHp; }
  float SelectableProForMove() const { return _selectableProForMove; }
};

class Level {
 public:
  struct EnvironmentSetup {
    std::string _environment;        // template of the surroundings (the lane); put up by the range game
    std::string _targetManagerPref;  // template of the level's target manager (spawn points and tuning)

    const std::string& Environment() const { return _environment; }
    const std::string& TargetManagerPref() const { return _targetManagerPref; }
  };

  struct GamePlaySettings {
    float _gamePlayTime = 0;  // seconds; ignored when _noTime is set
    bool _noTime = false;     // no clock: the game runs until the score is reached

    float GamePlayTime() const { return _gamePlayTime; }
    bool NoTime() const { return _noTime; }
  };

  int _levelNo = 1;  // counted from 1 within its group; shown as "Stage " + number
  float _pointsNeededToCompleteLevel = 0;
  EnvironmentSetup _mEnvironmentSetup;
  GamePlaySettings _mGamePlaySettings;
  int _reward = 0;  // coins paid the first time the level is completed

  Level() = default;
  // The target settings are not kept: a level carries none of its own.
  Level(EnvironmentSetup environment, const TargetSettings& targetSettings, GamePlaySettings gamePlay, int levelNo,
        int pointsNeeded);

  int LevelNo() const { return _levelNo; }
  float PointsNeededToCompleteLevel() const { return _pointsNeededToCompleteLevel; }
  const EnvironmentSetup& MEnvironmentSetup() const { return _mEnvironmentSetup; }
  const GamePlaySettings& MGamePlaySettings() const { return _mGamePlaySettings; }
  int Reward() const { return _reward; }

  // A score equal to the points needed wins.
  bool IsWonBy(float score) const { return score >= _pointsNeededToCompleteLevel; }

  // Levels are the same level when their numbers are.
  friend bool operator==(const Level& a, const Level& b) { return a._levelNo == b._levelNo; }
  size_t Hash() const { return static_cast<size_t>(_levelNo + 1000); }
};

}  // namespace fs::GamePlay

template <>
struct std::hash<fs::GamePlay::Level> {
  size_t operator()(const fs::GamePlay::Level& level) const { return level.Hash(); }
};
