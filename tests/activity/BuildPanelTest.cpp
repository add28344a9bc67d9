// The build panel on the game's own strip, tile and button templates: parts that offer nothing (a
// builder without item parts, a part without variants) open and close without a fault, and a
// fitted variant's material goes to the material explorer while that variant is shown, its colour
// tiles showing the panel's colour area. In a window a variant tile without an icon shows a
// picture of that variant alone, made from a copy that leaves the variant as it was.
#include <gtest/gtest.h>

#include "UiTest.h"
#include "activity/UIManager.h"
#include "activity/build/BuildPanelScript.h"
#include "activity/build/BuildPartScrollPanel.h"
#include "activity/build/BuildPartTileUI.h"
#include "activity/explorer/ColorPatternUI.h"
#include "activity/explorer/MaterialExplorerPanel.h"
#include "builder/MaterialBuilder.h"
#include "builder/GoTypePartBuilder.h"
#include "builder/PartBuilderList.h"
#include "platform/core/Debug.h"
#include "platform/data/Resources.h"
#include "platform/core/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/Mesh.h"
#include "platform/render/ModelPicture.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Selectable.h"

namespace fs::testing {
namespace {

class PartsOnly : public Component, public IBuilder, public IGunDetailsOwner {
  FS_COMPONENT(PartsOnly)

 public:
  std::shared_ptr<IItem> GunDetails() const override { return nullptr; }  // no catalogue entry
  std::vector<Ref<PartBuild>> parts;
  std::vector<Ref<PartBuild>> initial;  // every part when empty
  std::vector<ButtonAndPartBuild> records;
  std::vector<IGunPartBuild*> PartBuilders() const override { return PartBuilderList::Of(parts); }
  std::vector<IGunPartBuild*> InitialBuilders() const override { return PartBuilderList::Of(initial.empty() ? parts : initial); }
  const IPartBuilderUIDetails& GetUIDetailsForPartBuilder(const ItemablePartBuilder* p) const override {
    return PartBuilderList::UIDetailsFor(records, p);
  }
};

class TestUI : public Build::UIManager {
  FS_COMPONENT(TestUI)

 public:
  void SetModeButtonInteraction(bool) override {}
};

class BuildPanelTest : public UiTest {
 protected:
  BuildPanelTest() : resources(FIELDSTRIP_SOURCE_ASSETS) {}

  void SetUp() override {
    UiTest::SetUp();
    ui = &SceneObject::Create("UIManager").AddComponent<TestUI>();
    SceneObject& o = SceneObject::Create("BuildPanel", &canvasObject->transform());
    RectTransform::Ensure(o).SetAnchors({0, 0}, {1, 1});
    o.SetActive(false);
    panel = &o.AddComponent<BuildPanelScript>();
    panel->buttonContentPanel = &SceneObject::Create("Buttons", &o.transform());
    SceneObject& strips = SceneObject::Create("Strips", &o.transform());
    RectTransform& r = RectTransform::Ensure(strips);
    r.SetAnchors({0, 0}, {1, 0});
    r.sizeDelta = {0, 200};
    panel->buildPartScrollPanelContainer = &strips;
    panel->buildPartScrollPanelTemplate = "Build/PartStrip";
    panel->partButtonTemplate = "Build/PartButton";
    panel->OnSubMenuStateChanged.Add([this](ISubMenuContainer*, bool open) { subMenu.push_back(open); });
    builder = &SceneObject::Create("Model").AddComponent<PartsOnly>();
  }

  GoTypePartBuilder& EmptyPart(const char* name) {
    auto& part = SceneObject::Create(name, &builder->transform()).AddComponent<GoTypePartBuilder>();
    part.Init();
    builder->parts.emplace_back(&part);
    return part;
  }
  // A part with free variants named `variants`, the first one fitted; `extras` come with it.
  GoTypePartBuilder& Part(const char* name, std::vector<const char*> variants, std::vector<Component*> extras = {}) {
    SceneObject& o = SceneObject::Create(name, &builder->transform());
    auto& part = o.AddComponent<GoTypePartBuilder>();
    for (size_t i = 0; i < variants.size(); ++i) {
      SceneObject& v = SceneObject::Create(variants[i], &o.transform());
      v.SetActive(i == 0);
      BuildItemGoType item;
      item._partGO = &v;
      item._name = variants[i];
      if (i == 0)
        for (Component* e : extras) item._extras.emplace_back(e);
      part._buildItemGoTypes.push_back(item);
    }
    part.Init();
    builder->parts.emplace_back(&part);
    return part;
  }
  bool Offered(const ItemablePartBuilder& part) const {
    Button* b = panel->GetButtonForPartBuilder(&part);
    return b && b->sceneObject().activeSelf();
  }
  void InitAndShow(IBuilder* b) {
    panel->Init(b);
    panel->Show(true, {});  // asked before the panel is ready: it waits for it
    Step(10);
    ASSERT_TRUE(panel->Initialized());
    ASSERT_TRUE(panel->Showing());
  }

  // A muzzle whose two variants (the brake fitted, the hider not) carry a mesh and a collider.
  GoTypePartBuilder& MeshedMuzzle() {
    GoTypePartBuilder& part = Part("Muzzle", {"Brake", "Hider"});
    for (const BuildItemGoType& item : part._buildItemGoTypes) {
      SceneObject& v = *item._partGO.Get();
      v.AddComponent<MeshRenderer>().mesh = MeshFactory::Box({0.05f, 0.05f, 0.2f});
      v.AddComponent<BoxCollider>();
    }
    return part;
  }
  std::vector<BuildPartTileUI*> OpenStrip(ItemablePartBuilder& part) {
    panel->GetButtonForPartBuilder(&part)->Press();
    std::vector<BuildPartTileUI*> tiles;
    for (int frame = 0; frame < 60 && tiles.empty(); ++frame) {
      Step();
      if (BuildPartScrollPanel* strip = panel->currentlyActiveScrollPanel(); strip && strip->Showing())
        for (auto* ui : strip->uiTilesList()) tiles.push_back(dynamic_cast<BuildPartTileUI*>(ui));
    }
    return tiles;
  }

  Resources resources;
  TestUI* ui = nullptr;
  BuildPanelScript* panel = nullptr;
  PartsOnly* builder = nullptr;
  std::vector<bool> subMenu;
};

TEST_F(BuildPanelTest, ABuilderWithoutItemPartsOrWithoutABuilderShowsAnEmptyPanel) {
  for (IBuilder* b : {static_cast<IBuilder*>(nullptr), static_cast<IBuilder*>(builder)}) {
    SCOPED_TRACE(b ? "no item parts" : "no builder");
    InitAndShow(b);
    EXPECT_TRUE(panel->buildPartScrollPanels().empty());
    EXPECT_EQ(panel->bottomFillerState(), BottomFillerState::NONE);
    bool hidden = false;
    panel->Hide(true, [&] { hidden = true; });
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(panel->Showing());
  }
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(BuildPanelTest, APartWithoutVariantsOpensAnEmptyStripThatDragsAndCloses) {
  GoTypePartBuilder& part = EmptyPart("Sling");
  InitAndShow(builder);
  panel->Init(builder);  // once only: no second strip
  Step(10);
  EXPECT_EQ(panel->buildPartScrollPanels().size(), 1u);
  Button* button = panel->GetButtonForPartBuilder(&part);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->sceneObject().activeSelf());
  button->Press();
  Step(40);
  BuildPartScrollPanel* strip = panel->currentlyActiveScrollPanel();
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->Showing());
  EXPECT_FALSE(button->sceneObject().activeSelf());
  EXPECT_EQ(part.CurrentlyActive(), std::nullopt);
  // Nothing in the middle: neither the equipped marker nor the button.
  EXPECT_FALSE(strip->equippedAndNonEquippedGos[0]->activeSelf());
  EXPECT_FALSE(strip->equippedAndNonEquippedGos[1]->activeSelf());
  // A fling over no tiles, a tap on the missing action: nothing happens.
  const Vector2 middle = RectTransform::Ensure(strip->sceneObject()).screenRect().center();
  input.MoveTo(middle);
  input.Press();
  for (int i = 1; i <= 5; ++i) {
    input.MoveTo(middle - Vector2{40.0f * static_cast<float>(i), 0});
    Step();
  }
  input.Release();
  Step(60);
  strip->OnClickActionButton();
  strip->TabToUnlock();
  EXPECT_EQ(part.Selected(), std::nullopt);
  // Back undoes the opening.
  ASSERT_TRUE(ui->Back());
  Step(40);
  EXPECT_EQ(panel->currentlyActiveScrollPanel(), nullptr);
  EXPECT_TRUE(button->sceneObject().activeSelf());
  EXPECT_EQ(subMenu, (std::vector<bool>{true, false}));
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

// Parts stacked down a figure: a button set beside its point keeps clear of it on that side; one
// left to the default hangs above or below, across the point.
TEST_F(BuildPanelTest, PartButtonsHangBesideOrAcrossTheirPointsAsTheirRecordsSay) {
  SceneObject& cam = SceneObject::Create("Camera");
  cam.SetTag(Camera::MAIN_CAMERA_TAG);
  cam.AddComponent<Camera>();
  const std::pair<const char*, PartButtonSide> sides[] = {
      {"Cap", PartButtonSide::Left}, {"Vest", PartButtonSide::Right}, {"Boots", PartButtonSide::InTurn}};
  float y = 1.0f;
  for (auto [name, side] : sides) {
    GoTypePartBuilder& part = EmptyPart(name);
    part.transform().SetPosition({0, y -= 0.6f, 10});
    ButtonAndPartBuild record;
    record._partBuilder = &part;
    record._targetTransform = &part.transform();
    record._buttonSide = side;
    builder->records.push_back(record);
  }
  InitAndShow(builder);
  for (size_t i = 0; i < builder->parts.size(); ++i) {
    auto* part = dynamic_cast<ItemablePartBuilder*>(builder->parts[i].Get());
    SCOPED_TRACE(part->sceneObject().name());
    Button* button = panel->GetButtonForPartBuilder(part);
    ASSERT_NE(button, nullptr);
    const Rect r = RectTransform::Ensure(button->sceneObject()).screenRect();
    const float pointX = Camera::main()->WorldToScreenPoint(part->transform().position()).x;
    switch (builder->records[i]._buttonSide) {
      case PartButtonSide::Left: EXPECT_LT(r.xMax(), pointX - 40); break;
      case PartButtonSide::Right: EXPECT_GT(r.x, pointX + 40); break;
      case PartButtonSide::InTurn: EXPECT_LT(r.x, pointX); EXPECT_GT(r.xMax(), pointX); break;
    }
  }
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(BuildPanelTest, HidingWithTheStripLentToTheExplorerClosesItSoTheModeButtonsUnlock) {
  EmptyPart("Sling");
  InitAndShow(builder);
  panel->GetButtonForPartBuilder(panel->buildPartScrollPanels()[0]->BuildPart())->Press();
  Step(40);
  panel->Clear();  // the bottom strip is lent out
  Step(40);
  ASSERT_EQ(panel->bottomFillerState(), BottomFillerState::CLEARED);
  bool hidden = false;
  panel->Hide(true, [&] { hidden = true; });
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(panel->showingSubMenu());
  EXPECT_EQ(subMenu, (std::vector<bool>{true, false}));
}

TEST_F(BuildPanelTest, AFittedVariantOffersItsMaterialToTheExplorerOnlyWhileItIsShown) {
  SceneObject& explorerObject = SceneObject::Create("Explorer", &canvasObject->transform());
  explorerObject.SetActive(false);
  auto& explorer = explorerObject.AddComponent<MaterialExplorerPanel>();
  panel->materialExplorerPanel = &explorer;
  SceneObject& tile = SceneObject::Create("ColorTile", &explorerObject.transform());
  tile.AddComponent<ColorPatternUI>();
  tile.SetActive(false);
  explorer.colorTemplate = &tile;
  SceneObject& colorArea = SceneObject::Create("Colors", &explorerObject.transform());
  colorArea.SetActive(false);
  panel->_contentColors = &colorArea;
  auto& finish = SceneObject::Create("Finish", &builder->transform()).AddComponent<MaterialBuilder>();
  finish.SetExtra(builder);
  finish.colorPropertyGroup = resources.Load<ColorPropertyGroup>("Catalogue/CamoTintProperties");
  finish.propertyAndTextureGroupScriptable = resources.Load<PropertyAndTextureGroupScriptable>("Catalogue/CamoPatterns");
  GoTypePartBuilder& stock = Part("Stock", {"Wood"});
  GoTypePartBuilder& handguard = Part("Handguard", {"Quad", "Slim"}, {&finish});
  builder->parts.emplace_back(&finish);
  builder->initial = {&handguard, &stock};
  InitAndShow(builder);
  EXPECT_TRUE(Offered(handguard));
  EXPECT_TRUE(Offered(stock));
  EXPECT_FALSE(explorer.Showing());

  // The fitted quad rail brings the explorer for its finish; the other buttons give way.
  panel->GetButtonForPartBuilder(&handguard)->Press();
  Step(40);
  EXPECT_FALSE(Offered(handguard));
  EXPECT_FALSE(Offered(stock));
  EXPECT_TRUE(explorer.Showing());
  EXPECT_EQ(explorer.MaterialBuilder(), &finish);
  EXPECT_EQ(panel->currentlyActiveBuilders(), (std::vector<IGunPartBuild*>{&finish}));
  // Looking at another variant withdraws it; back on the fitted one it returns.
  BuildPartScrollPanel* strip = panel->currentlyActiveScrollPanel();
  ASSERT_NE(strip, nullptr);
  strip->stepScroller()->SetPostion(1, false);
  EXPECT_EQ(handguard.CurrentlyActive(), 1);
  EXPECT_FALSE(explorer.Showing());
  EXPECT_TRUE(panel->currentlyActiveBuilders().empty());
  strip->stepScroller()->SetPostion(0, false);
  EXPECT_TRUE(explorer.Showing());
  // A colour tile used shows the panel's colour area; it stays for the next tile until the
  // explorer goes.
  EXPECT_FALSE(colorArea.activeSelf());
  explorer.OpenColorTile(0);
  Step(20);
  EXPECT_TRUE(colorArea.activeSelf());
  ASSERT_TRUE(ui->Back());  // closes the tile
  Step(20);
  EXPECT_EQ(explorer.Selected(), std::nullopt);
  EXPECT_TRUE(colorArea.activeSelf());

  // Back: the strip closes, the first buttons return, the explorer goes.
  ASSERT_TRUE(ui->Back());
  Step(40);
  EXPECT_EQ(panel->currentlyActiveScrollPanel(), nullptr);
  EXPECT_TRUE(Offered(handguard));
  EXPECT_TRUE(Offered(stock));
  EXPECT_FALSE(explorer.Showing());
  EXPECT_FALSE(colorArea.activeSelf());
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

struct DrawnScreen {
  DrawnScreen() { Screen::SetDrawn(true); }
  ~DrawnScreen() { Screen::SetDrawn(false); }
};

TEST_F(BuildPanelTest, InAWindowEachVariantTileShowsAPictureOfACopyOfThatVariantAlone) {
  DrawnScreen window;
  GoTypePartBuilder& muzzle = MeshedMuzzle();
  InitAndShow(builder);
  struct Before {
    SceneObject* variant;
    bool active;
    int layer;
    Transform* parent;
  };
  std::vector<Before> before;
  for (const BuildItemGoType& item : muzzle._buildItemGoTypes) {
    SceneObject* v = item._partGO.Get();
    before.push_back({v, v->activeSelf(), v->layer(), v->transform().parent()});
  }
  ASSERT_FALSE(before[1].active);  // the hider is not fitted, yet pictured

  const std::vector<BuildPartTileUI*> tiles = OpenStrip(muzzle);
  ASSERT_EQ(tiles.size(), 2u);
  std::vector<std::string> textures;
  for (size_t i = 0; i < tiles.size(); ++i) {
    SCOPED_TRACE(before[i].variant->name());
    ASSERT_NE(tiles[i], nullptr);
    RawImage* picture = tiles[i]->pictureImage.Get();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->sceneObject().activeSelf());
    EXPECT_FALSE(picture->texture.empty());
    EXPECT_EQ(picture->texture, tiles[i]->picture());
    textures.push_back(picture->texture);
    // The copy: shown, on the pictures' layer, only its mesh left.
    const std::string name = before[i].variant->name();
    SceneObject* copy = SceneObject::Find("Preview Picture " + name + "/Picture " + name + "/" + name);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->layer(), ModelPicture::PREVIEW_LAYER);
    EXPECT_EQ(copy->GetComponent<BoxCollider>(), nullptr);
    ASSERT_NE(copy->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_FALSE(copy->GetComponent<MeshRenderer>()->castShadows);
    // The variant itself as it was.
    EXPECT_EQ(before[i].variant->activeSelf(), before[i].active);
    EXPECT_EQ(before[i].variant->layer(), before[i].layer);
    EXPECT_EQ(before[i].variant->transform().parent(), before[i].parent);
    EXPECT_NE(before[i].variant->GetComponent<BoxCollider>(), nullptr);
  }
  EXPECT_NE(textures[0], textures[1]);

  // Drawn once: the copies and cameras go, the pictures stay.
  Step(20);
  for (size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_EQ(SceneObject::Find("Preview Picture " + before[i].variant->name()), nullptr);
    EXPECT_NE(TextureLibrary::Find(textures[i]), nullptr);
  }
  // Opened again, the strip keeps its pictures rather than drawing them again.
  ASSERT_TRUE(ui->Back());
  Step(40);
  ASSERT_EQ(OpenStrip(muzzle).size(), 2u);
  EXPECT_EQ(SceneObject::Find("Preview Picture Brake"), nullptr);
  EXPECT_EQ(tiles[0]->picture(), textures[0]);

  // Recoloured, a variant is drawn again into its own texture; the other keeps its picture.
  ASSERT_TRUE(ui->Back());
  Step(40);
  before[0].variant->GetComponent<MeshRenderer>()->material().SetColor(Color::red());
  ASSERT_EQ(OpenStrip(muzzle).size(), 2u);
  EXPECT_NE(SceneObject::Find("Preview Picture " + before[0].variant->name()), nullptr);
  EXPECT_EQ(SceneObject::Find("Preview Picture " + before[1].variant->name()), nullptr);
  EXPECT_EQ(tiles[0]->picture(), textures[0]);
  Step(20);
  EXPECT_EQ(SceneObject::Find("Preview Picture " + before[0].variant->name()), nullptr);

  // The pictures go with the panel.
  DestroyImmediate(&panel->sceneObject());
  for (const std::string& texture : textures) EXPECT_EQ(TextureLibrary::Find(texture), nullptr);
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(BuildPanelTest, HeadlessVariantTilesKeepTheirPlainLook) {
  GoTypePartBuilder& muzzle = MeshedMuzzle();
  InitAndShow(builder);
  const std::vector<BuildPartTileUI*> tiles = OpenStrip(muzzle);
  ASSERT_EQ(tiles.size(), 2u);
  for (BuildPartTileUI* tile : tiles) {
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->picture().empty());
    ASSERT_NE(tile->pictureImage.Get(), nullptr);
    EXPECT_FALSE(tile->pictureImage->sceneObject().activeSelf());
  }
  EXPECT_EQ(SceneObject::Find("Preview Picture Brake"), nullptr);
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

}  // namespace
}  // namespace fs::testing
