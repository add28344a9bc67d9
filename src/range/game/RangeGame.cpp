/*
 * Keeps the score, kills and clock of one range game as a state machine that moves from None to
 * Playing in Start and from Playing to Over in End, with no way back. Hits, kills and ticks change
 * something only while Playing, so a call that comes early or late is ignored. Tick ends the game
 * by itself, on the clock or, without one, on the points. The text helpers at the end turn times
 * and scores into label text.
 */
#include "range/game/RangeGame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/Debug.h"

namespace fs::GamePlay {
namespace {

constexpr const char* kGreen = "<color=#00ff00ff>";

std::string Green(const std::string& text) { return kGreen + text + "</color>"; }


}  // namespace

RangeGame::RangeGame(const Level& level) : _level(level) {
  // Returning here leaves _timeLeft at NoClock, which is how IsTimerMode tells that there is no
  // clock.
  if (level.MGamePlaySettings().NoTime()) return;
  float time = level.MGamePlaySettings().GamePlayTime();
  if (std::isfinite(time) && time > 0 && time < LongestClock) {
    _timeLeft = time;
    return;
  }
  Debug::LogWarning("Stage " + std::to_string(level.LevelNo()) + " has a play time of " + ShortestNumber(time) +
                    " s; it is played without a clock until its points are reached");
}

int RangeGame::SpecialShots(SpecialShot kind) const {
  auto it = _specialShots.find(kind);
  return it == _specialShots.end() ? 0 : it->second;
}

void RangeGame::Start() {
  if (_state == State::None) _state = State::Playing;
}

bool RangeGame::Damaged(float points) {
  if (_state != State::Playing || !std::isfinite(points)) return false;
  // The sum is made in double and clamped before the cast, so it stops at the int limits instead
  // of overflowing. A score of 10 with 12.7 points becomes 22; 0.4 points truncate to 0 and report
  // no change.
  double sum = static_cast<double>(_score) + std::trunc(static_cast<double>(points));
  int next = static_cast<int>(std::clamp(sum, static_cast<double>(std::numeric_limits<int>::min()),
                                         static_cast<double>(std::numeric_limits<int>::max())));
  if (next == _score) return false;
  _score = next;
  return true;
}

SpecialShot RangeGame::Died(PartType killedBy) {
  if (_state != State::Playing) return SpecialShot::None;
  ++_shootedTargets;
  SpecialShot kind = SpecialShotOf(killedBy);
  if (kind != SpecialShot::None) ++_specialShots[kind];
  return kind;
}

bool RangeGame::Tick(float seconds) {
  if (_state != State::Playing) return false;
  if (!IsTimerMode()) return IsWon() && End();
  // The negated test also turns away NaN, which "seconds <= 0" would let through.
  if (!(seconds > 0)) return false;
  // Stopping at exactly 0 makes the equality test below work and keeps _timeLeft from ever landing
  // on -1, which would read as NoClock.
  _timeLeft = std::max(_timeLeft - seconds, 0.0f);
  return _timeLeft == 0 && End();
}

bool RangeGame::End() {
  if (_state != State::Playing) return false;
  _state = State::Over;
  return true;
}

std::string TimerText(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0 || seconds >= RangeGame::LongestClock) return "";
  // The cast drops the fraction: 75.9 seconds become 75 and show as "01:15".
  int whole = static_cast<int>(seconds);
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  return text;
}

std::string ShortestNumber(float value) {
  char text[32];
  // to_chars writes no terminating zero, so the string is cut at result.ptr.
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string ScoreText(int score, float pointsNeeded) {
  std::string scoreText = std::to_string(score);
  if (static_cast<float>(score) >= pointsNeeded) scoreText = Green(scoreText);
  return scoreText + " / " + Green(ShortestNumber(pointsNeeded));
}

}  // namespace fs::GamePlay
