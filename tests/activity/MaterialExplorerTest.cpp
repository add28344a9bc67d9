/*
 * Exercises the explorer panel on a gun with four colour builds and a pattern. MakeExplorer wires
 * the panel by hand, OpenOn gives it a builder and shows it, and the tests then choose through the
 * panel or its builds and read the result from the gun's material. Two levels of keeping run
 * through them: the explorer's Save applies a choice, while the builder's Save or Revert settles
 * the gun as a whole. A UI manager and a bottom strip, set up for each test, let the tests follow
 * Back and the borrowed space.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "activity/UIManager.h"
#include "activity/explorer/MaterialExplorerPanel.h"
#include "builder/MaterialFixture.h"
#include "economy/AdsManager.h"
#include "platform/core/Mathf.h"
#include "platform/ui/Graphic.h"

namespace fs::testing {
namespace {

// Ignores mode button changes, so the undo stack and bottom filler handling of the base class can
// be used without those buttons.
class ExplorerUI : public Build::UIManager {
  FS_COMPONENT(ExplorerUI)

 public:
  void SetModeButtonInteraction(bool) override {}
};

// Holds only the last request, which is enough to tell whether the bottom space is borrowed
// (CLEARED) or given back (FILLED).
struct PartStrip : IBottomFiller {
  BottomFillerState state = BottomFillerState::FILLED;
  BottomFillerState bottomFillerState() const override { return state; }
  void Clear() override { state = BottomFillerState::CLEARED; }
  void Fill() override { state = BottomFillerState::FILLED; }
};

class MaterialExplorerTest : public MaterialFixture {
 protected:
  void SetUp() override {
    MaterialFixture::SetUp();
    ui = &SceneObject::Create("UI").AddComponent<ExplorerUI>();
    ui->AddToBottomFillers(&strip);
  }

  static Button& NewButton(const char* name, SceneObject& parent) {
    return SceneObject::Create(name, &parent.transform()).AddComponent<Button>();
  }

  // The explorer as the gun scene lays it out: a preview at (10, 0, 0), a tile template with its
  // own preview and open marker, `pool` swatch panels whose tiles mark the chosen colour.
  MaterialExplorerPanel& MakeExplorer(int pool = 1) {
    SceneObject& templates = SceneObject::Create("Templates");
    templates.SetActive(false);
    SceneObject& tile = SceneObject::Create("ColorTile", &templates.transform());
    auto& pattern = tile.AddComponent<ColorPatternUI>();
    pattern.meshRenderer = &tile.AddComponent<MeshRenderer>();
    pattern.selectedGm = &SceneObject::Create("Open", &tile.transform());
    SceneObject& swatch = SceneObject::Create("Swatch", &templates.transform());
    auto& swatchTile = swatch.AddComponent<ColorTileUI>();
    swatchTile.displayImg = &swatch.AddComponent<Image>();
    swatchTile.selectedEffectGo = &SceneObject::Create("Chosen", &swatch.transform());

    SceneObject& root = SceneObject::Create("Explorer");
    // The root stays inactive while the panel's references are filled in below. Nothing here
    // switches it on again; that is left to Show.
    root.SetActive(false);
    SceneObject& preview = SceneObject::Create("Preview", &root.transform());
    // Off the origin, so that a ring laid out around the world origin instead of the preview would
    // fail the angle test.
    preview.transform().SetPosition({10, 0, 0});
    // Created without a parent, so the controls have an active flag independent of the explorer's
    // root. The show and hide tests check both.
    SceneObject& controls = SceneObject::Create("Controls");
    auto& explorer = root.AddComponent<MaterialExplorerPanel>();
    explorer.textureMeshRenderer = &preview.AddComponent<MeshRenderer>();
    explorer.colorTemplate = &tile;
    explorer.controls = &controls;
    explorer.applyBtn = &NewButton("Apply", controls);
    explorer.revertBtn = &NewButton("Revert", controls);
    explorer.unlockBtn = &NewButton("Unlock", controls);
    explorer.lockEffectGO = &SceneObject::Create("Lock", &controls.transform());
    // With a pool of 0 the loop adds nothing, and a tile then opens without a swatch panel.
    for (int i = 0; i < pool; ++i) {
      SceneObject& panelObject = SceneObject::Create("Swatches " + std::to_string(i), &controls.transform());
      panelObject.SetActive(false);
      auto& panel = panelObject.AddComponent<ColorSwatchPanel>();
      panel.colorTileUiTemplate = &swatch;
      explorer.colorSwatchPanels.emplace_back(&panel);
    }
    return explorer;
  }

  // The builder has to be set before Show, which throws without one. Showing without animation
  // makes the panel usable at once, with no stepping.
  MaterialExplorerPanel& OpenOn(MaterialBuilder& builder, int pool = 1) {
    MaterialExplorerPanel& explorer = MakeExplorer(pool);
    explorer.SetMaterialBuilder(&builder);
    explorer.Show(false, {});
    return explorer;
  }
  static bool Applyable(MaterialExplorerPanel& e) { return e.applyBtn->interactable(); }
  static bool UnlockShown(MaterialExplorerPanel& e) { return e.unlockBtn->sceneObject().activeSelf(); }
  // Reads the material shown on the gun rather than the explorer's own record, so a preview is
  // seen as well as an applied choice.
  static Color Tint(MaterialBuilder& b, const char* property) { return Shown(b).GetColor(property); }

  ExplorerUI* ui = nullptr;
  PartStrip strip;
};

TEST_F(MaterialExplorerTest, FourTilesRingThePreviewSymmetricallyAboutItsLeft) {
  MaterialBuilder& builder = PlaceCamoStock("Gun_1_0", "1");
  MaterialExplorerPanel& explorer = MakeExplorer();
  // Set before the builder is handed over, because the tiles are already laid out when
  // SetMaterialBuilder returns.
  explorer.stepAngle = 30;
  explorer.radius = 3;
  explorer.SetMaterialBuilder(&builder);
  ASSERT_EQ(explorer.tiles().size(), 4u);
  // Four tiles 30 degrees apart centre on 180: the first sits one and a half steps before it, at
  // 180 - 45 = 135, and the last at 180 + 45 = 225.
  const float expected[] = {135, 165, 195, 225};
  for (size_t i = 0; i < 4; ++i) {
    Vector3 offset = explorer.tiles()[i]->transform().position() - Vector3{10, 0, 0};
    EXPECT_NEAR(offset.magnitude(), 3, 1e-4) << i;
    EXPECT_NEAR(offset.z, 0, 1e-4) << i;
    float degrees = std::atan2(offset.y, offset.x) * Mathf::Rad2Deg;
    // atan2 answers between -180 and 180, so the tile at 195 reads as -165 until a full turn is
    // added.
    if (degrees < 0) degrees += 360;
    EXPECT_NEAR(degrees, expected[i], 1e-3) << i;
  }
  // Turning, the ring brings an open tile round to the left and goes back when it closes.
  auto angleOf = [&](size_t i) {
    Vector3 offset = explorer.tiles()[i]->transform().position() - Vector3{10, 0, 0};
    float degrees = std::atan2(offset.y, offset.x) * Mathf::Rad2Deg;
    return degrees < 0 ? degrees + 360 : degrees;
  };
  explorer.ringTurnSpeed = 600;
  explorer.Show(false, {});
  // Tile 0 must turn 45 degrees to get from 135 to 180. The whole ring turns with it, which takes
  // tile 3 from 225 to 270.
  explorer.SetSelected(0);
  Step(10);
  EXPECT_NEAR(angleOf(0), 180, 1e-3);
  EXPECT_NEAR(angleOf(3), 270, 1e-3);
  explorer.SetSelected(std::nullopt);
  Step(10);
  EXPECT_NEAR(angleOf(0), 135, 1e-3);
  // Tiles and colour builds are paired by index.
  EXPECT_EQ(explorer.tiles()[1]->colorBuild(), explorer.colorBuilds()[1].get());
  EXPECT_EQ(explorer.tiles()[1]->meshRenderer->material().GetColor("_Color"), (Color{0.4f, 0.3f, 0.2f}))
      << "a tile's preview shows its build's colour";
}

TEST_F(MaterialExplorerTest, ALockedPatternDisablesApplyUntilUnlockedForThisGunOnly) {
  ResourceManager::SetCoins(1500);
  MaterialBuilder& first = PlaceCamoStock("Gun_1_0", "1");
  // A second gun with the same patterns, never opened in the explorer, shows at the end that
  // buying for the first gun leaves its lock alone.
  MaterialBuilder& second = PlaceCamoStock("Gun_2_0", "2");
  MaterialExplorerPanel& explorer = OpenOn(first);
  // Just opened, the gun shows what is already applied, so there is nothing to apply and nothing
  // to buy.
  EXPECT_EQ(explorer.CurrentProgressState(), MaterialExplorerPanel::ProgressState::Saved);
  EXPECT_FALSE(Applyable(explorer));
  EXPECT_FALSE(UnlockShown(explorer));

  explorer.OnClickNext();  // desert, for sale
  EXPECT_EQ(PatternOf(first), "camo/desert") << "a locked pattern still previews";
  EXPECT_EQ(explorer.CurrentProgressState(), MaterialExplorerPanel::ProgressState::Modified);
  // Apply needs both a change and an unlocked pattern. Here the change is present but the lock
  // still holds it back, while Revert needs only the change.
  EXPECT_FALSE(Applyable(explorer));
  EXPECT_TRUE(explorer.revertBtn->interactable());
  EXPECT_TRUE(UnlockShown(explorer));
  EXPECT_TRUE(explorer.lockEffectGO->activeSelf());

  explorer.Save();  // applying by hand is refused as the button is
  // Previewing and committing are separate: desert is on the gun, but the committed index is still
  // 0, woodland.
  EXPECT_EQ(explorer.textureBuild()->committed(), 0);
  explorer.OnClickUnlock();
  // Unlocking asks first, and the lock goes only with the yes button. The assertion stops the test
  // before it presses a button on a closed pop-up.
  ASSERT_TRUE(popUp().Active());
  Press(popUp().yesButton);
  // The pattern costs 500: 1500 - 500 = 1000.
  EXPECT_EQ(ResourceManager::Coins(), 1000);
  EXPECT_FALSE(explorer.Locked());
  EXPECT_TRUE(Applyable(explorer));
  EXPECT_FALSE(UnlockShown(explorer));
  EXPECT_FALSE(explorer.lockEffectGO->activeSelf());
  EXPECT_TRUE(second.textureBuild()->Textures()[1]->Locked()) << "the other gun keeps its lock";
}

TEST_F(MaterialExplorerTest, TooFewCoinsOffersAVideoThatUnlocks) {
  ResourceManager::SetCoins(100);
  // An ad is ready and its showing will end as finished, which is the outcome that earns the
  // unlock.
  fakes.advertising->ready[AdsManager::ADS_REWARD_ZOON] = true;
  fakes.advertising->outcome = ShowResult::Finished;
  MaterialBuilder& builder = PlaceCamoStock("Gun_1_0", "1");
  MaterialExplorerPanel& explorer = OpenOn(builder);
  PopUpTexts offer;
  // The placeholder is filled with the name of the previewed pattern, so for urban the header
  // reads "Free Urban?".
  offer.title = "Free [NAME]?";
  offer.positiveBtnTitle = "Watch";
  explorer.confirmPopUpData = &offer;
  explorer.OnClickPrevious();  // from woodland back round to urban
  EXPECT_EQ(PatternOf(builder), "camo/urban");
  explorer.OnClickUnlock();
  // The offer is not there within the click itself; it needs one more frame after the coin
  // purchase is refused.
  Step();
  ASSERT_TRUE(popUp().Active()) << "the video offer a frame after the refusal";
  EXPECT_EQ(popUp().topHeaderTxt->text, "Free Urban?");
  Press(popUp().yesButton);
  EXPECT_FALSE(explorer.Locked());
  // The video pays for the pattern, so the 100 coins are untouched.
  EXPECT_EQ(ResourceManager::Coins(), 100);
}

TEST_F(MaterialExplorerTest, ClosingKeepsAppliedChoicesAndPutsBackUnappliedOnes) {
  MaterialBuilder& builder = PlaceCamoStock("Gun_1_0", "1");
  MaterialExplorerPanel& explorer = OpenOn(builder);
  // Colour builds follow the tints: 0 is black, 1 is red and 2 is green. Swatch 4 is the light
  // (0.8, 0.7, 0.5).
  explorer.colorBuilds()[1]->SetSelected(4);
  explorer.Save();  // apply
  EXPECT_EQ(explorer.CurrentProgressState(), MaterialExplorerPanel::ProgressState::Saved);
  EXPECT_TRUE(builder.dirty()) << "applying does not save the gun";
  // Two changes are left unapplied, a green tint and the next pattern. Hide has to undo both and
  // still keep the red applied above.
  explorer.colorBuilds()[2]->SetSelected(0);
  explorer.OnClickNext();
  explorer.Hide(false, {});
  EXPECT_FALSE(explorer.Showing());
  EXPECT_FALSE(explorer.controls->activeSelf());
  EXPECT_EQ(Tint(builder, "_CamoRedTint"), (Color{0.8f, 0.7f, 0.5f})) << "applied: kept";
  EXPECT_EQ(Tint(builder, "_CamoGreenTint"), (Color{0.2f, 0.3f, 0.2f})) << "not applied: put back";
  EXPECT_EQ(PatternOf(builder), "camo/woodland");

  explorer.Show(false, {});
  explorer.colorBuilds()[0]->SetSelected(4);
  // Revert does the same while the panel stays open: black returns from swatch 4 to its applied
  // (0.1, 0.1, 0.1).
  explorer.Revert();
  EXPECT_EQ(Tint(builder, "_CamoBlackTint"), (Color{0.1f, 0.1f, 0.1f}));
}

TEST_F(MaterialExplorerTest, TheBuildersSaveOrRevertBecomesTheAppliedState) {
  MaterialBuilder& builder = PlaceCamoStock("Gun_1_0", "1");
  MaterialExplorerPanel& explorer = OpenOn(builder);
  explorer.colorBuilds()[1]->SetSelected(4);
  explorer.Save();
  // The explorer still had swatch 4 as its applied red. It must take over the builder's reverted
  // colour, or closing would bring swatch 4 back.
  builder.Revert();  // "No" to the save question
  explorer.Hide(false, {});
  EXPECT_EQ(Tint(builder, "_CamoRedTint"), (Color{0.4f, 0.3f, 0.2f})) << "the saved look stays after closing";

  explorer.Show(false, {});
  explorer.colorBuilds()[1]->SetSelected(3);
  // The opposite case: swatch 3 was only a preview in the explorer, but saving the gun makes it
  // the applied state, so Hide finds nothing to put back.
  builder.Save();  // the gun saved while the choice was not applied
  EXPECT_EQ(explorer.CurrentProgressState(), MaterialExplorerPanel::ProgressState::Saved);
  explorer.Hide(false, {});
  EXPECT_EQ(Tint(builder, "_CamoRedTint"), (Color{0.5f, 0.5f, 0.4f})) << "the saved choice is not reverted";
}

TEST_F(MaterialExplorerTest, TilesBorrowTheBottomStripAndShareOnePooledSwatchPanel) {
  MaterialBuilder& builder = PlaceCamoStock("Gun_1_0", "1");
  MaterialExplorerPanel& explorer = OpenOn(builder, 1);
  // Counts how often the explorer reports that it is done with the bottom space.
  int handedBack = 0;
  explorer.OnCompleteUseBottomSpace.Add([&](IBottomClearable*) { ++handedBack; });

  explorer.SetSelected(0);
  EXPECT_EQ(strip.state, BottomFillerState::CLEARED);
  // Opening a tile puts one entry on the undo stack, which Back uses below.
  EXPECT_EQ(ui->undoCount(), 1u);
  ColorSwatchPanel* panel = explorer.tiles()[0]->colorSwatchPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->tiles().size(), 5u);
  // The black tint starts on the first swatch, so that tile is marked as soon as the panel opens.
  EXPECT_TRUE(panel->tiles()[0]->selected());
  EXPECT_FALSE(explorer.tiles()[1]->interaction()) << "no clicks while a tile opens";
  Step(20);
  EXPECT_TRUE(explorer.tiles()[1]->interaction());

  // The selection moves back and forth with no frames between, so the single panel changes hands
  // while tiles are still opening and closing. It must end with tile 1, and tile 0 must have let
  // go of it.
  explorer.SetSelected(1);  // B takes the only panel once A hands it back
  explorer.SetSelected(0);
  explorer.SetSelected(1);
  ASSERT_EQ(explorer.tiles()[1]->colorSwatchPanel(), panel);
  EXPECT_EQ(explorer.tiles()[0]->colorSwatchPanel(), nullptr);
  panel->tiles()[4]->OnClickButton();
  EXPECT_EQ(Tint(builder, "_CamoRedTint"), (Color{0.8f, 0.7f, 0.5f}));
  EXPECT_EQ(Tint(builder, "_CamoBlackTint"), (Color{0.1f, 0.1f, 0.1f})) << "only the open tile's property";
  EXPECT_EQ(explorer.tiles()[1]->meshRenderer->material().GetColor("_Color"), (Color{0.8f, 0.7f, 0.5f}));

  // One Back is enough after four selections. Moving from tile to tile does not give the strip
  // back, so the count ends at 1.
  ASSERT_TRUE(ui->Back());  // Back closes the tile selection
  EXPECT_EQ(explorer.Selected(), std::nullopt);
  EXPECT_EQ(handedBack, 1);
  EXPECT_EQ(strip.state, BottomFillerState::FILLED);
}

TEST_F(MaterialExplorerTest, EmptyListsOpenWithoutACrash) {
  struct Case {
    const char* what;
    bool noSwatches, noPatterns, noPool;
  };
  const Case cases[] = {{"empty colour group", true, false, false},
                        {"no patterns", false, true, false},
                        {"empty swatch pool", false, false, true},
                        {"all empty", true, true, true}};
  for (const Case& c : cases) {
    // The lists belong to the fixture and outlive each pass, so both are set afresh before the gun
    // is placed from them.
    swatches->_colors = c.noSwatches ? std::vector<ColorItem>{} : std::vector<ColorItem>{Swatch("Black", {0, 0, 0})};
    patterns->_propertyAndTextureGroup.__textures.clear();
    if (!c.noPatterns) patterns->_propertyAndTextureGroup.__textures = {Pattern("Woodland", CamoStyle::Woodland, false)};
    MaterialBuilder& builder = PlaceCamoStock("Gun_1_0", "1");
    MaterialExplorerPanel& explorer = OpenOn(builder, c.noPool ? 0 : 1);
    explorer.OnClickNext();
    explorer.OnClickPrevious();
    explorer.SetSelected(0);
    // With an empty pool the tile still opens but has no panel, so the swatch checks are skipped
    // for those cases.
    if (ColorSwatchPanel* panel = explorer.tiles()[0]->colorSwatchPanel()) {
      EXPECT_EQ(panel->tiles().size(), c.noSwatches ? 0u : 1u) << c.what;
      panel->SetSelected(3);  // past the tiles: ignored
      // At most 0 covers both lists: the single swatch at index 0, or a value below it when there
      // is nothing to select.
      EXPECT_LE(panel->selected(), 0) << c.what;
    }
    explorer.Save();
    explorer.OnClickUnlock();
    explorer.Hide(false, {});
    EXPECT_EQ(explorer.CurrentProgressState(), MaterialExplorerPanel::ProgressState::Saved) << c.what;
  }
  // Catches problems that were only logged and did not stop the loop.
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(MaterialExplorerTest, ShowingWithoutABuilderFails) {
  MaterialExplorerPanel& explorer = MakeExplorer();
  // Caught by hand rather than with EXPECT_THROW so that the message can be compared too.
  try {
    explorer.Show(false, {});
    FAIL() << "shown without a builder";
  } catch (const InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "you have to set material builder before show");
  }
  EXPECT_FALSE(explorer.Showing());
}

TEST_F(MaterialExplorerTest, AnimatedShowAndHideReportAfterTheirTimeInCallOrder) {
  MaterialBuilder& builder = PlaceCamoStock("Gun_1_0", "1");
  MaterialExplorerPanel& explorer = MakeExplorer();
  explorer.SetMaterialBuilder(&builder);
  std::vector<std::string> heard;
  // Makes a callback that appends its own label, so the list records which callbacks ran and in
  // what order.
  auto note = [&](const char* what) { return [&heard, what] { heard.push_back(what); }; };
  explorer.Show(true, note("shown"));
  EXPECT_TRUE(explorer.Showing());
  EXPECT_TRUE(explorer.controls->activeSelf());
  // The show is still running after 0.4 s and has ended by 0.4 + 2 × 0.1 = 0.6 s. The hide below
  // is timed with the same steps.
  Step(1, 0.4f);
  EXPECT_TRUE(heard.empty());
  Step(2, 0.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"shown"}));

  // A hide is no longer showing at once, but the strip stays until it has slid out; a second hide
  // meanwhile hears of the same end, after the first.
  explorer.Hide(true, note("hidden 1"));
  EXPECT_FALSE(explorer.Showing());
  explorer.Hide(true, note("hidden 2"));
  EXPECT_TRUE(explorer.sceneObject().activeSelf());
  EXPECT_TRUE(explorer.controls->activeSelf());
  Step(1, 0.4f);
  // The one entry is still "shown"; neither hide has reported yet.
  EXPECT_EQ(heard.size(), 1u);
  Step(2, 0.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"shown", "hidden 1", "hidden 2"}));
  EXPECT_FALSE(explorer.sceneObject().activeSelf());
  EXPECT_FALSE(explorer.controls->activeSelf());

  // Shown again mid-hide: the hide ends first (its caller hears), then the show runs.
  heard.clear();
  explorer.Show(false, {});
  explorer.Hide(true, note("hidden"));
  explorer.Show(true, note("shown"));
  // The interrupted hide reports inside the Show call, before any frame has passed.
  EXPECT_EQ(heard, (std::vector<std::string>{"hidden"}));
  EXPECT_TRUE(explorer.Showing());
  Step(6, 0.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"hidden", "shown"}));
  EXPECT_TRUE(explorer.sceneObject().activeSelf());
}

}  // namespace
}  // namespace fs::testing
