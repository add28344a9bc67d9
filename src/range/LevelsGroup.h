// LevelsGroup: the ordered stages of one gun (a data asset; the resource manager holds one per gun,
// at the index of the gun's id read as a number), and the rules that pick a stage from the stored
// progress, the number of the stage last completed.
#pragma once

#include <vector>

#include "platform/data/DataAsset.h"
#include "range/Level.h"

namespace fs::GamePlay {

class LevelsGroup : public DataAsset {
  FS_DATA_ASSET(LevelsGroup)

 public:
  std::vector<Level> _levels;

  const std::vector<Level>& Levels() const { return _levels; }
  std::vector<Level>::const_iterator begin() const { return _levels.begin(); }
  std::vector<Level>::const_iterator end() const { return _levels.end(); }

  // The first level, in list order, with that number; nullptr when there is none.
  const Level* Find(int levelNo) const;
  // The lowest-numbered level above levelNo: the next stage, skipping a gap in the numbering.
  const Level* LevelAfter(int levelNo) const;
  // The stage to play after `completed`: the next one; when every stage is done, the highest one
  // not above `completed` is replayed; nullptr only for a group without a level that low.
  const Level* LevelToPlay(int completed) const;
};

}  // namespace fs::GamePlay
