// The resource manager's shooting-range progress: which stage a gun plays and what completing it pays.
#include <algorithm>
#include <limits>

#include "economy/ResourceManager.h"
#include "persistence/Keys.h"
#include "persistence/PrefManager.h"

namespace fs {
namespace {

int StoredProgress(const std::string& gunId) {
  return PrefManager::GetInt(PrefKeys::GunLevel(gunId), PrefKeys::GunLevel.def);
}

}  // namespace

// The gun id is itself the index into the groups: "3" picks groups[3]. An id that is not a number
// or lies past the end gives nullptr. The sign is tested before the cast, because -1 as size_t
// would be a huge index.
const GamePlay::LevelsGroup* ResourceManager::LevelGroupForGun(const std::string& gunId) {
  int index = ParseFast(gunId);
  const auto& groups = LevelGroup();
  if (index < 0 || static_cast<size_t>(index) >= groups.size()) return nullptr;
  return groups[static_cast<size_t>(index)].Get();
}

const std::vector<Ref<GamePlay::LevelsGroup>>& ResourceManager::LevelGroup() { return Registered()._levelGroup; }

// Accepts decimal digits only; a sign, space or letter gives -1, while an empty string gives 0.
int ResourceManager::ParseFast(const std::string& s) {
  int value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    int digit = c - '0';
    // Tests before multiplying, since signed overflow is undefined. With a 32-bit int, 214748364
    // followed by 7 still fits, but followed by 8 the limit drops to 214748363 and the result is
    // -1.
    if (value > (std::numeric_limits<int>::max() - digit) / 10) return -1;
    value = value * 10 + digit;
  }
  return value;
}

const GamePlay::Level* ResourceManager::GetLevelForGun(const std::string& gunId) {
  const GamePlay::LevelsGroup* group = LevelGroupForGun(gunId);
  return group ? group->LevelToPlay(StoredProgress(gunId)) : nullptr;
}

const GamePlay::Level* ResourceManager::GetLevelForGun(const std::string& gunId, int lvl) {
  const GamePlay::LevelsGroup* group = LevelGroupForGun(gunId);
  return group ? group->Find(lvl) : nullptr;
}

// Progress is one number per gun, so a stored 3 means levels 1 to 3 are all completed.
bool ResourceManager::IsLevelCompletedForGun(const std::string& gunId, int lvlNo) { return StoredProgress(gunId) >= lvlNo; }

int ResourceManager::CompleteLevelForGun(const std::string& gunId, const GamePlay::Level& lvl) {
  // A replay pays nothing and leaves the progress alone, so this method can only raise the stored
  // number.
  if (IsLevelCompletedForGun(gunId, lvl.LevelNo())) return 0;
  PrefManager::SetInt(PrefKeys::GunLevel(gunId), lvl.LevelNo());
  // A negative reward in the data must not take coins for a win.
  int reward = std::max(0, lvl.Reward());
  AddCoins(reward);
  return reward;
}

}  // namespace fs
