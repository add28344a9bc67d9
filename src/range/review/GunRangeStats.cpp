/*
 * Reads, updates and writes one gun's range record. Load fetches the text by gun id and hands it
 * to Parse, which drops bad entries singly; AddRun then changes the copy in memory, and nothing is
 * kept until Store writes it back. The same limits on stages and rounds hold when reading and when
 * adding, so a record stays bounded either way.
 */
#include "range/review/GunRangeStats.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "persistence/DataManager.h"
#include "platform/core/Debug.h"

namespace fs::GamePlay {
namespace {

bool ValidStage(int stage) { return stage >= 1 && stage <= GunRangeStats::MaxStageNo; }

// A stage key is its number in plain decimal ("3"), nothing else.
std::optional<int> StageOf(const std::string& key) {
  int stage = 0;
  auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), stage);
  // The end check refuses "3x", which from_chars would read as 3. Refusing a leading zero means
  // "03" cannot stand beside "3" as a second key for the same stage.
  if (error != std::errc() || end != key.data() + key.size() || key.empty() || key[0] == '0') return std::nullopt;
  if (!ValidStage(stage)) return std::nullopt;
  return stage;
}

// A JSON integer that fits 64 bits; none for anything else (a fraction, text, a huge number).
std::optional<int64_t> WholeNumber(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    uint64_t whole = value.get<uint64_t>();
    // Tested before the cast, since a larger unsigned value would not fit int64_t.
    if (whole > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(whole);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  return std::nullopt;
}

}  // namespace

std::optional<GunRangeStats> GunRangeStats::Parse(const std::string& text) {
  if (text.size() > MaxRecordBytes) return std::nullopt;
  // With false as the third argument a syntax error gives a discarded value instead of an
  // exception.
  nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  if (record.is_discarded() || !record.is_object()) return std::nullopt;
  GunRangeStats stats;
  if (auto rounds = record.find("rounds"); rounds != record.end())
    if (std::optional<int64_t> value = WholeNumber(*rounds); value && *value >= 0) stats._rounds = std::min(*value, MaxRounds);
  if (auto best = record.find("best"); best != record.end() && best->is_object()) {
    for (auto& [key, value] : best->items()) {
      // Counts accepted stages, not keys looked at, so skipped entries use up no room.
      if (static_cast<int>(stats._best.size()) >= MaxStages) break;
      std::optional<int> stage = StageOf(key);
      std::optional<int64_t> score = WholeNumber(value);
      if (!stage || !score || *score < INT32_MIN || *score > INT32_MAX) continue;
      stats._best[*stage] = static_cast<int>(*score);
    }
  }
  return stats;
}

std::string GunRangeStats::ToText() const {
  nlohmann::json best = nlohmann::json::object();
  for (auto [stage, score] : _best) best[std::to_string(stage)] = score;
  return nlohmann::json{{"rounds", _rounds}, {"best", best}}.dump();
}

GunRangeStats GunRangeStats::Load(const std::string& gunId) {
  const std::string key = KeyFor(gunId);
  if (!DataManager::HasKey(key)) return {};
  if (std::optional<GunRangeStats> stats = Parse(DataManager::GetString(key))) return *stats;
  Debug::LogWarning("Range: the kept statistics of gun '" + gunId + "' do not read back; they start again");
  return {};
}

void GunRangeStats::Store(const std::string& gunId, const GunRangeStats& stats) {
  DataManager::SetString(KeyFor(gunId), stats.ToText());
}

void GunRangeStats::AddRun(int stage, int score, int64_t rounds) {
  // Both terms are at most MaxRounds, 2^53 - 1, so their sum stays below 2^54 and cannot overflow
  // before the outer min caps it.
  if (rounds > 0) _rounds = std::min(MaxRounds, _rounds + std::min(rounds, MaxRounds));
  if (!ValidStage(stage)) return;
  auto it = _best.find(stage);
  // A known stage can still improve when the record is full; only a new stage is turned away then.
  if (it != _best.end())
    it->second = std::max(it->second, score);
  else if (static_cast<int>(_best.size()) < MaxStages)
    _best[stage] = score;
}

std::optional<int> GunRangeStats::BestScore(int stage) const {
  auto it = _best.find(stage);
  if (it == _best.end()) return std::nullopt;
  return it->second;
}

}  // namespace fs::GamePlay
