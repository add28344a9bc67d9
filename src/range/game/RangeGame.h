// RangeGame: the rules of one timed range game, apart from any scene: the score, the kills and
// special shots, the clock and when the game ends and whether it is won. The conductor feeds it the
// targets' hits and the frame time; tests drive it directly.
#pragma once

#include <map>
#include <string>

#include "range/Level.h"
#include "range/targets/HitTypes.h"

namespace fs::GamePlay {

class RangeGame {
 public:
  enum class State { None = 0, Playing = 1, Over = 2 };
  static constexpr float NoClock = -1;
  // The timer shows minutes and seconds only.
  static constexpr float LongestClock = 3600;

  RangeGame() = default;
  // A stage without a positive, finite play time under an hour has no clock: it is played until
  // its points are reached (a zero-length stage would otherwise be over before the first shot).
  explicit RangeGame(const Level& level);

  const Level& GetLevel() const { return _level; }
  State CurrentState() const { return _state; }
  int Score() const { return _score; }
  int ShootedTargets() const { return _shootedTargets; }
  int SpecialShots(SpecialShot kind) const;
  float TimeLeftToGameOver() const { return _timeLeft; }
  bool IsTimerMode() const { return _timeLeft != NoClock; }
  bool IsWon() const { return _level.IsWonBy(static_cast<float>(_score)); }

  void Start();
  // A damaging hit worth `points` (truncated to a whole number); true when the score changed.
  bool Damaged(float points);
  // A kill through a zone of that kind; the special shot it counts (None for other zones).
  SpecialShot Died(PartType killedBy);
  // Advances the clock by `seconds` of game time; true when this step ends the game. A game
  // without a clock ends the moment its points are reached.
  bool Tick(float seconds);
  // Ends the game; false when it was not being played (a game ends once).
  bool End();

 private:
  Level _level;
  State _state = State::None;
  int _score = 0;
  int _shootedTargets = 0;
  std::map<SpecialShot, int> _specialShots;
  float _timeLeft = NoClock;
};

// "mm:ss" of the whole seconds left; empty for a negative, non-finite or hour-long time.
std::string TimerText(float seconds);
// The shortest text that reads back as the same float ("100", "12.5").
std::string ShortestNumber(float value);
// The score, green once it reaches the points needed, " / " and the points needed in green.
std::string ScoreText(int score, float pointsNeeded);

}  // namespace fs::GamePlay
