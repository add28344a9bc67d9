// UIManagerForLevelChooser: the stand-alone level chooser. The group panel lists the catalogue's
// guns; choosing one remembers it ("lastLevelGroup") and lists its stages, the ones up to the stage
// the gun plays next open, the later ones locked. A stage starts the range with that gun's last
// build slot. The chooser reopens on the remembered gun's stages.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace fs::GamePlay {

class LevelUITileScript;
class LevelGroupUITileScript;

class UIManagerForLevelChooser : public Component {
  FS_COMPONENT(UIManagerForLevelChooser)

 public:
  static inline Ref<UIManagerForLevelChooser> instance;

  int mBullets = 0;  // not read
  int allStars = 0;  // not read
  Ref<SceneObject> GroupPanel;
  Ref<SceneObject> LevelPanel;
  // Where the tiles go and what they are made from.
  Ref<SceneObject> groupContent;
  std::string groupTileTemplate;
  Ref<SceneObject> levelContent;
  std::string levelTileTemplate;
  Ref<Label> levelPanelTitle;

  void LoadScene(const std::string& name);
  // Back to the list of guns; the chooser then opens on it next time.
  void ShowGroups();
  // The stages of that gun; false (and the group list) for an id that is not a free or bought gun.
  bool ShowLevels(const std::string& gunId);
  void PlayLevel(const std::string& gunId, int levelNo);

  const std::string& shownGunId() const { return _shownGunId; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void FillGroups();
  LevelUITileScript& LevelTile(size_t index);

  std::vector<Ref<LevelUITileScript>> _levelTiles;  // reused from one gun to the next
  std::string _shownGunId;
};

}  // namespace fs::GamePlay
