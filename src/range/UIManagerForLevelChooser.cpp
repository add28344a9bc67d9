/*
 * Builds one tile per gun at start, then switches between the gun panel and the stage panel.
 * ShowLevels and ShowGroups are the two states: the first stores the gun's id in the preferences,
 * the second deletes it, and Start reads it to choose where to open. Stage tiles are made on
 * demand and kept in _levelTiles, to be refilled for the next gun.
 */
#include "range/UIManagerForLevelChooser.h"

#include "core/GameManager.h"
#include "core/MusicManager.h"
#include "core/SceneLoader.h"
#include "economy/ResourceManager.h"
#include "persistence/Keys.h"
#include "persistence/PrefManagerSim.h"
#include "platform/core/Debug.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/storage/PreferenceStore.h"
#include "range/LevelUITileScript.h"

namespace fs::GamePlay {
namespace {

// Returns nullptr after logging when the template or its parent is absent, so callers must check
// before using the tile.
SceneObject* NewTile(const std::string& templateName, SceneObject* content) {
  const SceneObject* tmpl = Resources::HasCurrent() ? Resources::Current().Template(templateName) : nullptr;
  if (!tmpl || !content) {
    Debug::LogError("Level chooser: no tile template '" + templateName + "' or no content to put it in");
    return nullptr;
  }
  return &Instantiate(*tmpl, &content->transform());
}

}  // namespace

void UIManagerForLevelChooser::Awake() { instance = this; }

void UIManagerForLevelChooser::Start() {
  if (MusicManager* music = MusicManager::instance()) music->ResumeMusic();
  FillGroups();
  // The stored id may no longer be playable; ShowLevels then returns false and the gun list is
  // shown instead.
  if (Preferences::HasKey(PrefKeys::LastLevelGroup.name) && ShowLevels(Preferences::GetString(PrefKeys::LastLevelGroup.name)))
    return;
  ShowGroups();
}

void UIManagerForLevelChooser::LoadScene(const std::string& name) { SceneLoader::LoadScene(name, "Loading"); }

void UIManagerForLevelChooser::FillGroups() {
  for (const auto& gun : ResourceManager::gunsDetails()) {
    const LevelsGroup* group = ResourceManager::LevelGroupForGun(gun.Id());
    if (!group || group->Levels().empty()) continue;  // a gun without stages has nothing to choose
    SceneObject* o = NewTile(groupTileTemplate, groupContent.Get());
    auto* tile = o ? o->GetComponent<LevelGroupUITileScript>() : nullptr;
    if (!tile) continue;
    o->SetName("Gun" + gun.Id());
    int completed = 0;
    // Counts completed stages one by one instead of using the progress number, so the tile shows
    // what is really marked completed.
    for (const Level& l : *group) completed += ResourceManager::IsLevelCompletedForGun(gun.Id(), l.LevelNo()) ? 1 : 0;
    // The click handler runs long after this loop, so it holds its own copy of the id. InitUI
    // drops the handler for a locked gun.
    std::string id = gun.Id();
    tile->InitUI(gun.Name(), completed, static_cast<int>(group->Levels().size()), gun.Locked(), [this, id] { ShowLevels(id); });
  }
}

void UIManagerForLevelChooser::ShowGroups() {
  Preferences::DeleteKey(PrefKeys::LastLevelGroup.name);
  _shownGunId.clear();
  if (LevelPanel) LevelPanel->SetActive(false);
  if (GroupPanel) GroupPanel->SetActive(true);
}

// Grows the pool until `index` exists. It throws where FillGroups merely skips, because it has to
// return a reference.
LevelUITileScript& UIManagerForLevelChooser::LevelTile(size_t index) {
  while (_levelTiles.size() <= index) {
    SceneObject* o = NewTile(levelTileTemplate, levelContent.Get());
    auto* tile = o ? o->GetComponent<LevelUITileScript>() : nullptr;
    if (!tile) throw InvalidOperationException("The level tile template '" + levelTileTemplate + "' has no LevelUITileScript");
    _levelTiles.emplace_back(tile);
  }
  return *_levelTiles[index];
}

bool UIManagerForLevelChooser::ShowLevels(const std::string& gunId) {
  auto gun = ResourceManager::GetGunForId(gunId);
  const LevelsGroup* group = ResourceManager::LevelGroupForGun(gunId);
  // Checked before anything is stored, so a refused id is never remembered; ShowGroups also
  // deletes the one that was.
  if (!gun || gun->Locked() || !group) {
    ShowGroups();
    return false;
  }
  Preferences::SetString(PrefKeys::LastLevelGroup.name, gunId);
  _shownGunId = gunId;
  if (levelPanelTitle) levelPanelTitle->SetText(gun->Name());
  const Level* next = ResourceManager::GetLevelForGun(gunId);
  size_t i = 0;
  for (const Level& l : *group) {
    LevelUITileScript& tile = LevelTile(i++);
    tile.sceneObject().SetName("Level" + std::to_string(l.LevelNo()));
    tile.sceneObject().SetActive(true);
    // If the gun plays stage 4 next, stages 1 to 4 are open and 5 onwards are locked. Without a
    // next stage every tile is locked.
    bool locked = !next || l.LevelNo() > next->LevelNo();
    int no = l.LevelNo();
    tile.InitUI(LevelUITile(l, locked, ResourceManager::IsLevelCompletedForGun(gunId, no)),
                [this, gunId, no] { PlayLevel(gunId, no); });
  }
  // `i` carries on from the loop above: after a gun with 10 stages, one with 6 leaves tiles 6 to 9
  // to hide. They are kept for reuse, which is why the loop above sets its tiles active again.
  for (; i < _levelTiles.size(); ++i)
    if (_levelTiles[i]) _levelTiles[i]->sceneObject().SetActive(false);
  if (GroupPanel) GroupPanel->SetActive(false);
  if (LevelPanel) LevelPanel->SetActive(true);
  return true;
}

// The build slot is looked up at the click, not when the tile is filled.
void UIManagerForLevelChooser::PlayLevel(const std::string& gunId, int levelNo) {
  GameManager::LoadTheShootingRange(gunId, PrefManagerSim::GetLoadedGunIndex(gunId), levelNo);
}

FS_REGISTER_COMPONENT(UIManagerForLevelChooser) {
  type.Field("mBullets", &UIManagerForLevelChooser::mBullets)
      .Field("allStars", &UIManagerForLevelChooser::allStars)
      .Field("GroupPanel", &UIManagerForLevelChooser::GroupPanel)
      .Field("LevelPanel", &UIManagerForLevelChooser::LevelPanel)
      .Field("groupContent", &UIManagerForLevelChooser::groupContent)
      .Field("groupTileTemplate", &UIManagerForLevelChooser::groupTileTemplate)
      .Field("levelContent", &UIManagerForLevelChooser::levelContent)
      .Field("levelTileTemplate", &UIManagerForLevelChooser::levelTileTemplate)
      .Field("levelPanelTitle", &UIManagerForLevelChooser::levelPanelTitle);
  type.Operation("LoadScene", &UIManagerForLevelChooser::LoadScene).Operation("ShowGroups", &UIManagerForLevelChooser::ShowGroups);
}

}  // namespace fs::GamePlay
