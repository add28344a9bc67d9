// The level chooser's tiles: LevelUITile (a stage and whether it can be played), LevelUITileScript
// (its tile view) and LevelGroupUITileScript (one gun's group of stages).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"
#include "range/Level.h"

namespace fs::GamePlay {

class LevelUITile {
 public:
  LevelUITile(Level level, bool locked, bool completed = false)
      : _lvl(std::move(level)), _isLocked(locked), _isCompleted(completed) {}

  const Level& lvl() const { return _lvl; }
  bool isLocked() const { return _isLocked; }
  bool isCompleted() const { return _isCompleted; }  // its reward has been paid
  int star() const { return 0; }

 private:
  Level _lvl;
  bool _isLocked;
  bool _isCompleted;
};

class LevelUITileScript : public Component {
  FS_COMPONENT(LevelUITileScript)

 public:
  Ref<Label> lvlTxt;
  Ref<Button> btn;
  Ref<SceneObject> bottomHeader;
  Ref<Label> bottomHeaderTxt;  // "+250" before the first win, "CLEARED" after it
  Ref<SceneObject> lockImage;
  Ref<Label> ScoreTextCorner;  // not written

  // Shows the tile; a click on an unlocked tile calls `callback`. Tiles are reused, so every call
  // replaces the handler of the one before.
  void InitUI(const LevelUITile& tile, std::function<void()> callback);
  const LevelUITile* tile() const { return _tile ? &*_tile : nullptr; }

 private:
  std::optional<LevelUITile> _tile;
};

class LevelGroupUITileScript : public Component {
  FS_COMPONENT(LevelGroupUITileScript)

 public:
  Ref<Label> nameTxt;
  Ref<Label> progressTxt;
  Ref<Button> btn;
  Ref<SceneObject> lockImage;

  // A locked gun shows its lock and takes no clicks.
  void InitUI(const std::string& gunName, int completed, int total, bool locked, std::function<void()> callback);
};

}  // namespace fs::GamePlay
