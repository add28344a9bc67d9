// The shipped level chooser scene with stored progress: which stages are open, what their tiles
// say, and a remembered gun that can no longer be shown.
#include <string>

#include "economy/EconomyTest.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/ui/Label.h"
#include "range/UIManagerForLevelChooser.h"

namespace fs::testing {
namespace {

// Runs the real chooser scene against stored values. A test writes its progress first and calls
// Open afterwards, then reads the tiles by their path in the scene.
class LevelChooserTest : public StoreTest {
 protected:
  void TearDown() override {
    StoreTest::TearDown();
    scenes.reset();
  }
  void Open() {
    // A second Open in the same test replaces the manager: the new one is built first, then the
    // assignment destroys the old one.
    scenes = std::make_unique<SceneManager>(world, resources);
    scenes->LoadScene("1 LevelChooser");
    // A failed ASSERT leaves only Open, not the test that called it, so the tests still check the
    // panels themselves.
    ASSERT_EQ(scenes->lastError(), "");
    Step(2);
  }
  // Inactive objects too: the path runs below the active canvas.
  static SceneObject* At(const std::string& path) {
    SceneObject* canvas = SceneObject::Find("Canvas");
    // The part up to the first slash is cut off, as the search starts at the canvas:
    // "Canvas/LevelPanel/Header" becomes "LevelPanel/Header". A path without a slash is used
    // whole, since npos + 1 wraps to 0.
    Transform* t = canvas ? canvas->transform().Find(path.substr(path.find('/') + 1)) : nullptr;
    return t ? &t->sceneObject() : nullptr;
  }
  static bool Active(const std::string& path) {
    SceneObject* o = At(path);
    // A missing object is reported here, so a test that expects false cannot pass just because the
    // path is wrong.
    EXPECT_NE(o, nullptr) << path;
    return o && o->activeInHierarchy();
  }
  static std::string Text(const std::string& path) {
    SceneObject* o = At(path);
    Label* l = o ? o->GetComponent<Label>() : nullptr;
    EXPECT_NE(l, nullptr) << path;
    return l ? l->text : "";
  }

  Resources resources{FS_SOURCE_ASSETS};
  // Declared after the resources it is built on, so it is destroyed before them.
  std::unique_ptr<SceneManager> scenes;
};

TEST_F(LevelChooserTest, ProgressOpensTheNextStageAndMarksTheClearedOnes) {
  // The key ends in the gun's id and the value counts its completed stages.
  Preferences::SetInt("Lvl_0", 2);
  Preferences::SetString("lastLevelGroup", "0");
  Open();
  ASSERT_TRUE(Active("Canvas/LevelPanel"));
  EXPECT_FALSE(Active("Canvas/GroupPanel"));
  const std::string tiles = "Canvas/LevelPanel/Content/Level";
  for (int no = 1; no <= 5; ++no) {
    SCOPED_TRACE(no);
    // With two stages completed, 1 and 2 are cleared and 3 is the next to play. Stages 4 and 5
    // show their lock and an empty text.
    bool open = no <= 3;
    EXPECT_EQ(Active(tiles + std::to_string(no) + "/Lock"), !open);
    EXPECT_EQ(Text(tiles + std::to_string(no) + "/Text"), open ? "LEVEL " + std::to_string(no) : "");
  }
  EXPECT_EQ(Text(tiles + "2/BottomHeader/Text"), "CLEARED");
  EXPECT_EQ(Text(tiles + "3/BottomHeader/Text"), "+200 COINS");
  auto* chooser = GamePlay::UIManagerForLevelChooser::instance.Get();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->shownGunId(), "0");

  chooser->ShowGroups();
  EXPECT_EQ(Text("Canvas/GroupPanel/Content/Gun0/Progress"), "2 / 5 STAGES");
}

TEST_F(LevelChooserTest, ARememberedGunThatCannotBeShownFallsBackToTheGuns) {
  for (const char* id : {"1", "9", "x"}) {  // locked, not in the catalogue, not an id
    SCOPED_TRACE(id);
    Preferences::SetString("lastLevelGroup", id);
    Open();
    EXPECT_TRUE(Active("Canvas/GroupPanel"));
    EXPECT_FALSE(Active("Canvas/LevelPanel"));
    // The unusable id is also forgotten, so it does not come up again at the next start.
    EXPECT_FALSE(Preferences::HasKey("lastLevelGroup"));
  }
  // Counted after all three ids: falling back is a normal path and must log no error.
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(LevelChooserTest, ABoughtGunOpensItsOwnStages) {
  // Ownership is stored through DataManager, while the progress goes through Preferences. Despite
  // the key's name, 1 means the gun is open.
  DataManager::SetInt("locked_1", 1);  // bought
  Preferences::SetInt("Lvl_1", 5);
  Preferences::SetString("lastLevelGroup", "1");
  Open();
  ASSERT_TRUE(Active("Canvas/LevelPanel"));
  EXPECT_EQ(Text("Canvas/LevelPanel/Header"), "Patrol Carbine");
  for (int no = 1; no <= 5; ++no) EXPECT_FALSE(Active("Canvas/LevelPanel/Content/Level" + std::to_string(no) + "/Lock")) << no;
  EXPECT_EQ(Text("Canvas/LevelPanel/Content/Level5/BottomHeader/Text"), "CLEARED");
}

}  // namespace
}  // namespace fs::testing
