/*
 * Fills the stage and gun tiles of the chooser from plain values. Both InitUI methods skip
 * references that are not set and end in SetOnlyHandler, which ties a click to the latest data
 * alone. The registrations bind the fields to the names used in data.
 */
#include "range/LevelUITileScript.h"

#include "platform/data/TypeRegistry.h"

namespace fs::GamePlay {
namespace {

// Only runtime listeners are removed; persistent ones configured on the button stay. An empty
// callback leaves no runtime listener, which is how a locked tile loses the handler of its earlier
// use.
void SetOnlyHandler(Button* btn, std::function<void()> callback) {
  if (!btn) return;
  btn->onClick.RemoveAllListeners();
  if (callback) btn->onClick.AddListener(std::move(callback));
}

}  // namespace

void LevelUITileScript::InitUI(const LevelUITile& tile, std::function<void()> callback) {
  _tile = tile;
  bool locked = tile.isLocked();
  if (lvlTxt) lvlTxt->SetText(locked ? "" : "LEVEL " + std::to_string(tile.lvl().LevelNo()));
  if (lockImage) lockImage->SetActive(locked);
  if (bottomHeader) bottomHeader->SetActive(!locked);
  // Completion decides the text, not the lock: a reward of 250 reads "+250 COINS" until the stage
  // is completed. A locked tile gets the text too, but its header is hidden.
  if (bottomHeaderTxt) bottomHeaderTxt->SetText(tile.isCompleted() ? "CLEARED" : "+" + std::to_string(tile.lvl().Reward()) + " COINS");
  SetOnlyHandler(btn.Get(), locked ? nullptr : std::move(callback));
}

void LevelGroupUITileScript::InitUI(const std::string& gunName, int completed, int total, bool locked,
                                    std::function<void()> callback) {
  if (nameTxt) nameTxt->SetText(gunName);
  if (progressTxt) progressTxt->SetText(locked ? "LOCKED" : std::to_string(completed) + " / " + std::to_string(total) + " STAGES");
  if (lockImage) lockImage->SetActive(locked);
  SetOnlyHandler(btn.Get(), locked ? nullptr : std::move(callback));
}

FS_REGISTER_COMPONENT(LevelUITileScript) {
  type.Field("lvlTxt", &LevelUITileScript::lvlTxt)
      .Field("btn", &LevelUITileScript::btn)
      .Field("bottomHeader", &LevelUITileScript::bottomHeader)
      .Field("bottomHeaderTxt", &LevelUITileScript::bottomHeaderTxt)
      .Field("lockImage", &LevelUITileScript::lockImage)
      .Field("ScoreTextCorner", &LevelUITileScript::ScoreTextCorner);
}
FS_REGISTER_COMPONENT(LevelGroupUITileScript) {
  type.Field("nameTxt", &LevelGroupUITileScript::nameTxt)
      .Field("progressTxt", &LevelGroupUITileScript::progressTxt)
      .Field("btn", &LevelGroupUITileScript::btn)
      .Field("lockImage", &LevelGroupUITileScript::lockImage);
}

}  // namespace fs::GamePlay
