// GunRangeStats: what the range remembers of one gun across runs of the game: the best score of
// each stage and the rounds fired in all its stages. Kept as one JSON record per gun in the
// key-value store ("RangeStats_" + gun id), e.g. {"rounds":212,"best":{"1":45,"2":30}}.
// A record that does not read back (damaged, edited by hand) counts as none, and the entries of a
// record that are out of range are dropped one by one; nothing in it can stop the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace fs::GamePlay {

class GunRangeStats {
 public:
  // A group has five stages; a record never holds more than this many.
  static constexpr int MaxStages = 64;
  // Stage numbers outside 1..MaxStageNo are not recorded.
  static constexpr int MaxStageNo = 9999;
  // Rounds stop counting here (the largest integer a JSON reader keeps exactly).
  static constexpr int64_t MaxRounds = (int64_t{1} << 53) - 1;
  // A full record is under 2 KB; anything much longer was not written by the game.
  static constexpr size_t MaxRecordBytes = 8192;

  static std::string KeyFor(const std::string& gunId) { return "RangeStats_" + gunId; }
  // The record from its stored text; none for text that is not a JSON object. Entries out of range
  // (a negative count, a stage that is no number, a score that is no whole number) are left out.
  static std::optional<GunRangeStats> Parse(const std::string& text);
  std::string ToText() const;

  // The stored record of the gun (empty when there is none or it is damaged) / stores it.
  static GunRangeStats Load(const std::string& gunId);
  static void Store(const std::string& gunId, const GunRangeStats& stats);

  // A finished run of `stage` with that score and rounds fired.
  void AddRun(int stage, int score, int64_t rounds);

  int64_t Rounds() const { return _rounds; }
  std::optional<int> BestScore(int stage) const;
  const std::map<int, int>& BestScores() const { return _best; }

 private:
  int64_t _rounds = 0;
  std::map<int, int> _best;
};

}  // namespace fs::GamePlay
