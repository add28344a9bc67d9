// The snapping tile strip: an 800-wide scroll view over 200-wide item tiles, padded by the centre
// aligner (305 on each side), so tile i sits at x = 405 + 200 i and is in the middle at content
// x = -5 - 200 i.
#include <gtest/gtest.h>

#include "UiTest.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/data/Resources.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollView.h"
#include "ui/CenterAligner.h"
#include "ui/ItemTileStrip.h"
#include "ui/ItemTileUI.h"
#include "ui/StepScroller.h"

namespace fs::testing {
namespace {

// Tile 2 as an example: its centre is at 305 + 400 + 100 = 805, the view's middle is at 400, so
// the content must sit at -405.
float TargetX(int index) { return -5.0f - 200.0f * static_cast<float>(index); }

// Builds the tile outside the scene and hands ownership to the caller. The fields point at parts
// of this one tree; the tests read different texts from different tiles, so a copy's fields must
// point at its own parts.
std::unique_ptr<SceneObject> MakeTileTemplate() {
  auto root = SceneObject::CreateDetached("Tile");
  auto& rect = RectTransform::Ensure(*root);
  rect.sizeDelta = {200, 220};
  auto& element = root->AddComponent<LayoutElement>();
  // The same 200 as the rectangle above: the layout takes its width from here, and the positions
  // in TargetX hold only while the two agree.
  element.preferredWidth = 200;
  element.preferredHeight = 220;
  root->AddComponent<Image>();
  auto& button = root->AddComponent<Button>();
  auto& tile = root->AddComponent<ItemTileUI>();
  tile.button = &button;
  auto child = [&](const char* name) -> SceneObject& {
    auto& o = SceneObject::Create(name, &root->transform());
    RectTransform::Ensure(o).sizeDelta = {60, 30};
    return o;
  };
  tile.nameTxt = &child("Name").AddComponent<Label>();
  tile.iconImage = &child("Icon").AddComponent<Image>();
  SceneObject& lock = child("Lock");
  tile.lockGo = &lock;
  // The price hangs under the lock, so hiding the lock removes the price from view with it.
  tile._lockPrice = &SceneObject::Create("Price", &lock.transform()).AddComponent<Label>();
  SceneObject& active = child("Active");
  active.SetActive(false);
  tile.activeGo = &active;
  return root;
}

class TileStripTest : public UiTest {
 protected:
  TileStripTest() : resources(FIELDSTRIP_SOURCE_ASSETS) {}

  void SetUp() override {
    UiTest::SetUp();
    // Registered before a strip is built, because the aligner and the strip both look the tile up
    // by this name.
    resources.AddTemplate("Test/Tile", MakeTileTemplate());
  }

  // Builds the strip (inactive until Open) with the given items.
  void Build(std::vector<StripItem> items, int equippedAt = -1) {
    stripObject = &SceneObject::Create("Strip", &canvasObject->transform());
    // Kept inactive while components are added and fields set, so that nothing starts with half of
    // its references missing.
    stripObject->SetActive(false);
    auto& r = RectTransform::Ensure(*stripObject);
    r.sizeDelta = {800, 300};
    stripObject->AddComponent<Image>();  // takes the presses between tiles
    SceneObject& c = SceneObject::Create("Content", &stripObject->transform());
    content = &RectTransform::Ensure(c);
    // Anchored and pivoted at the left edge, which makes anchoredPosition.x the distance from the
    // view's left edge to the content's. TargetX relies on this.
    content->anchorMin = {0, 0};
    content->anchorMax = {0, 1};
    content->pivot = {0, 0.5f};
    content->sizeDelta = {0, 0};
    auto& layout = c.AddComponent<HorizontalLayoutGroup>();
    layout.childAlignment = TextAnchor::MiddleLeft;
    // Without forced expansion tiles keep their 200 units. The fitter below then sizes the content
    // to its children and padding: 305 + 1000 + 305 = 1610 for five tiles.
    layout.childForceExpandWidth = layout.childForceExpandHeight = false;
    c.AddComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    view = &stripObject->AddComponent<ScrollView>();
    view->content = content;
    view->vertical = false;
    view->scrollSensitivity = 1;
    scroller = &stripObject->AddComponent<StepScroller>();
    auto& aligner = stripObject->AddComponent<CenterAligner>();
    aligner.sampleTemplate = "Test/Tile";
    aligner.horizontalLayoutGroup = &layout;
    strip = &stripObject->AddComponent<ItemTileStrip>();
    strip->contentPanel = &c;
    strip->tileTemplate = "Test/Tile";
    strip->items = std::move(items);
    strip->equipped = equippedAt;
    marker = &SceneObject::Create("Equipped", &canvasObject->transform());
    actionButton = &SceneObject::Create("Action", &canvasObject->transform());
    actionLabel = &SceneObject::Create("Text", &actionButton->transform()).AddComponent<Label>();
    actionLabel->raycastTarget = false;  // it lies over the strip's middle
    // The order matters: the first object shows when the selected item is the equipped one, the
    // second when it is not.
    strip->equippedAndNonEquippedGos = {marker, actionButton};
    // Two separate records: commits lists tiles newly chosen, finished lists moves that came to an
    // end. A move can finish without a commit.
    scroller->OnSelectionChanged.Add([this](int i) { commits.push_back(i); });
    scroller->OnAnimatingFinished.Add([this](int i) { finished.push_back(i); });
  }
  void Open() {
    stripObject->SetActive(true);
    // The tiles are not ready on activation itself; a few steps let the strip and its layout
    // finish. A failed ASSERT here leaves only Open, and the test goes on.
    Step(3);
    ASSERT_TRUE(strip->Initialized());
    // Opening commits the starting tile, so that entry is dropped and the tests see only what they
    // cause.
    commits.clear();
  }
  static std::vector<StripItem> FiveItems() {
    // Name, icon, locked, price. Holo Sight has a price but is not locked, so a tile that went by
    // the price alone would show its lock.
    return {{"Iron Sights", "icon/crosshair", false, 0},
            {"Red Dot", "icon/star", true, 1500},
            {"Holo Sight", "icon/diamond", false, 800},
            {"Scope 4x", "icon/gear", true, 12000},
            {"Scope 8x", "icon/info", true, 2500}};
  }
  // Steps until no snap is running (at most five seconds).
  void Settle() {
    // Both conditions are needed: after a fling the strip still moves although no snap has begun.
    // Reaching the limit fails nothing here, so the checks after the call have to catch a strip
    // that never rests.
    for (int i = 0; i < 300 && (scroller->isAutoPositioning() || view->velocity().magnitude() > 0); ++i) Step();
  }
  // Goes by child order under the content, so it holds only while the old tiles are gone after a
  // rebuild.
  ItemTileUI& Tile(int i) { return *content->sceneObject().child(static_cast<size_t>(i)).GetComponent<ItemTileUI>(); }
  int ActiveTiles() const {
    int n = 0;
    for (auto& ch : content->sceneObject().children()) n += ch->activeSelf() ? 1 : 0;
    return n;
  }
  Vector2 StripCentre() const { return RectTransform::Ensure(*stripObject).screenRect().center(); }

  Resources resources;
  SceneObject* stripObject = nullptr;
  RectTransform* content = nullptr;
  ScrollView* view = nullptr;
  StepScroller* scroller = nullptr;
  ItemTileStrip* strip = nullptr;
  SceneObject* marker = nullptr;
  SceneObject* actionButton = nullptr;
  Label* actionLabel = nullptr;
  std::vector<int> commits, finished;
};

// Item 2 is equipped, so the strip must open with the content at -405, the marker shown and the
// action button hidden.
TEST_F(TileStripTest, TilesShowTheirItemsAndTheStripOpensOnTheEquippedOne) {
  Build(FiveItems(), 2);
  Open();
  ASSERT_EQ(strip->uiTilesList().size(), 5u);
  EXPECT_EQ(Tile(1).nameTxt->text, "Red Dot");
  EXPECT_EQ(Tile(1)._lockPrice->text, "1,500");
  EXPECT_EQ(Tile(3)._lockPrice->text, "12,000");
  EXPECT_TRUE(Tile(1).lockGo->activeSelf());
  EXPECT_FALSE(Tile(2).lockGo->activeSelf());
  EXPECT_EQ(Tile(1).iconImage->sprite, "icon/star");
  EXPECT_EQ(strip->GetUITileForTile(strip->tiles()[3]), strip->uiTilesList()[3]);
  EXPECT_EQ(stripObject->GetComponent<CenterAligner>()->horizontalLayoutGroup->padding.left, 305);
  // Only near equality here; the tests that end a snap compare exactly.
  EXPECT_NEAR(content->anchoredPosition.x, TargetX(2), 1e-3);
  EXPECT_EQ(scroller->committedIndex(), 2);
  EXPECT_TRUE(Tile(2).isActive());
  EXPECT_TRUE(Tile(2).activeGo->activeSelf());
  EXPECT_FALSE(Tile(0).activeGo->activeSelf());
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_FALSE(actionButton->activeSelf());
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(TileStripTest, TheTileNearestTheMiddleIsSelectedAndTheFirstWinsATie) {
  Build(FiveItems());
  Open();
  struct Case {
    float contentX;
    // The third case puts the content at -305, 100 away from the places of both tile 1 (-205) and
    // tile 2 (-405), and the lower index wins. The last two lie beyond the ends, at 495 and -1105,
    // and give the first and last tile.
    int selected;
  } cases[] = {{TargetX(3) + 40, 3}, {TargetX(1) - 99, 1}, {TargetX(2) + 100, 1}, {TargetX(0) + 500, 0}, {TargetX(4) - 300, 4}};
  for (const Case& c : cases) {
    content->anchoredPosition.x = c.contentX;
    view->movementType = ScrollView::MovementType::Unrestricted;  // nothing pulls it back
    Step();  // the scroll view notices the move
    EXPECT_EQ(scroller->selectedIndex(), c.selected) << "content x " << c.contentX;
  }
}

TEST_F(TileStripTest, ASlowReleaseSnapsToTheNearestTileAndCommitsBeforeTheMoveEnds) {
  Build(FiveItems());
  Open();
  Vector2 at = StripCentre();
  // 130 px slowly to the left: tile 1 is nearest, 70 px short of the middle.
  input.MoveTo(at);
  input.Press();
  Step();
  // Forty steps of 3.25 units take the content from -5 to about -135, which is 70 from tile 1's
  // place and 130 from tile 0's.
  for (int i = 1; i <= 40; ++i) {
    input.MoveTo(at + Vector2{-130.0f * static_cast<float>(i) / 40, 0});
    Step();
  }
  for (int i = 0; i < 10; ++i) Step();  // hold still: the drag velocity dies down
  input.Release();
  Step();
  EXPECT_TRUE(scroller->isAutoPositioning());
  EXPECT_EQ(scroller->selectedIndex(), 1);
  bool committedBeforeTheEnd = false;
  // Stepped by hand instead of with Settle, because the commit has to be seen while the move is
  // still running.
  for (int i = 0; i < 300 && scroller->isAutoPositioning(); ++i) {
    Step();
    if (!commits.empty() && scroller->isAutoPositioning()) committedBeforeTheEnd = true;
  }
  EXPECT_TRUE(committedBeforeTheEnd);
  EXPECT_EQ(commits, std::vector<int>{1});
  EXPECT_EQ(finished, std::vector<int>{1});
  // Exact on purpose: the end of a snap must write the target itself and not stop close to it, or
  // small errors would add up over many moves.
  EXPECT_EQ(content->anchoredPosition.x, TargetX(1));
  EXPECT_TRUE(view->enabled());
  EXPECT_EQ(view->movementType, ScrollView::MovementType::Unrestricted);
  EXPECT_TRUE(Tile(1).isActive());
  EXPECT_FALSE(Tile(0).isActive());
  EXPECT_EQ(actionLabel->text, "Tap To Unlock");
}

// The drag covers 250 units in five steps, so the strip is let go at speed and no snap may start
// yet. The snap belongs to the later phase, once the strip has slowed down.
TEST_F(TileStripTest, AFlingIsCaughtAndSnappedExactlyOnATileFurtherOn) {
  Build(FiveItems());
  Open();
  Vector2 at = StripCentre() + Vector2{100, 0};
  Drag(at, at + Vector2{-250, 0}, 5);
  EXPECT_GT(view->velocity().magnitude(), scroller->sensitiveStoppingSpeed) << "released as a fling";
  EXPECT_FALSE(scroller->isAutoPositioning());
  float releasedAt = content->anchoredPosition.x;
  Settle();
  // Let go near -255, another 100 brings the content past -305, the halfway point between tiles 1
  // and 2. That is why the committed tile must be at least 2.
  EXPECT_LT(content->anchoredPosition.x, releasedAt - 100) << "the fling carried the strip on";
  ASSERT_GE(scroller->committedIndex(), 2);
  EXPECT_EQ(content->anchoredPosition.x, TargetX(scroller->committedIndex()));
  EXPECT_EQ(finished.size(), 1u);
  EXPECT_EQ(commits, std::vector<int>{scroller->committedIndex()});
  EXPECT_EQ(view->velocity().magnitude(), 0);
}

// The content sits at -8 against tile 0's place of -5, moving at half of
// minSpeedRequireForDamping. Such a small offset must start no move and report no finish.
TEST_F(TileStripTest, ASlowFlingWithTheTileInTheDeadZoneStartsNoMove) {
  Build(FiveItems());
  Open();
  content->anchoredPosition.x = TargetX(0) - 3;  // tile 0 three units past the middle
  view->SetVelocity({scroller->minSpeedRequireForDamping / 2, 0});
  scroller->sensitiveStoppingSpeed = 1000;
  Step();
  EXPECT_FALSE(scroller->isAutoPositioning());
  EXPECT_TRUE(finished.empty());
}

// At 0.3 from the target there is no distance worth animating, so the snap is done within the
// call. The commit must not be lost on that short path.
TEST_F(TileStripTest, AMoveThatStartsWithinHalfAUnitStillCommitsANewTileButNotTheSameOne) {
  Build(FiveItems());
  Open();
  ASSERT_EQ(scroller->committedIndex(), 0);
  // The strip rests 0.3 from tile 1's place, yet tile 0 is still the committed one.
  view->movementType = ScrollView::MovementType::Unrestricted;
  content->anchoredPosition.x = TargetX(1) + 0.3f;
  Step();
  ASSERT_EQ(scroller->selectedIndex(), 1);
  // The drag handlers are called directly with an empty event, so no pointer movement shifts the
  // content away from -204.7.
  PointerEventData e;
  scroller->OnBeginDrag(e);
  scroller->OnEndDrag(e);
  EXPECT_FALSE(scroller->isAutoPositioning()) << "snapped at once";
  EXPECT_EQ(content->anchoredPosition.x, TargetX(1));
  EXPECT_EQ(commits, std::vector<int>{1});
  EXPECT_EQ(scroller->committedIndex(), 1);
  EXPECT_TRUE(Tile(1).isActive());
  EXPECT_FALSE(Tile(0).isActive());
  scroller->OnBeginDrag(e);
  scroller->OnEndDrag(e);
  EXPECT_EQ(commits, std::vector<int>{1}) << "the same tile commits nothing";
  // Both releases finish, but only the first changed the committed tile, so finished grows where
  // commits does not.
  EXPECT_EQ(finished, (std::vector<int>{1, 1}));
}

TEST_F(TileStripTest, ASecondInitReplacesTheTilesInsteadOfAddingToThem) {
  Build(FiveItems());
  Open();
  strip->items.resize(3);
  strip->Init();
  // Init only starts the rebuild; the strip must report itself unready until the new tiles are in
  // place some steps later.
  EXPECT_FALSE(strip->Initialized());
  Step(3);
  ASSERT_TRUE(strip->Initialized());
  // Counts inactive children too, so old tiles that were merely hidden would also fail.
  EXPECT_EQ(content->sceneObject().childCount(), 3u) << "the old tiles are gone";
  EXPECT_EQ(ActiveTiles(), 3);
  EXPECT_EQ(strip->uiTilesList().size(), 3u);
  EXPECT_EQ(scroller->tileCount(), 3);
  // The scroller works on the new tiles: a press on the last one brings it to the middle.
  Click(Tile(2).tileRect().screenRect().center());
  Settle();
  EXPECT_EQ(scroller->committedIndex(), 2);
  EXPECT_EQ(content->anchoredPosition.x, TargetX(2));
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

// With no tiles there is no nearest index and no target, so input that normally ends in a snap
// must end in nothing: no move, no commit, no logged error.
TEST_F(TileStripTest, AnEmptyStripTakesDragsFlingsWheelAndSelectionsWithoutHarm) {
  Build({});
  Open();
  EXPECT_EQ(scroller->tileCount(), 0);
  EXPECT_EQ(strip->currentActiveItem(), nullptr);
  EXPECT_EQ(strip->selectedItem(), nullptr);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_FALSE(actionButton->activeSelf()) << "nothing to equip";
  scroller->SetPostion(0, false);
  // Index 0 does not exist in an empty strip, so both forms of the call have to check the range
  // before touching a tile.
  scroller->SetPostion(0, true);
  strip->TapActionButton();
  Vector2 at = StripCentre();
  Drag(at, at + Vector2{-300, 0}, 4);  // a fling
  Step(60);
  Drag(at, at + Vector2{-30, 0}, 30);  // a slow release
  input.Scroll({0, 1});
  Step(30);
  EXPECT_FALSE(scroller->isAutoPositioning());
  EXPECT_TRUE(commits.empty());
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(TileStripTest, TheButtonOffersUnlockOrEquipAndTheMarkerShowsTheEquippedItem) {
  Build(FiveItems(), 0);
  Open();
  EXPECT_TRUE(marker->activeSelf());
  // With false the change takes effect within the call, so the marker and the button can be
  // checked without a step.
  scroller->SetPostion(1, false);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_TRUE(actionButton->activeSelf());
  EXPECT_EQ(actionLabel->text, "Tap To Unlock");
  scroller->SetPostion(2, false);
  EXPECT_EQ(actionLabel->text, "Tap To Equip");
  // Item 2 is not locked, so the action equips it at once and the marker takes the button's place.
  strip->TapActionButton();
  EXPECT_EQ(strip->selectionIndex(), 2);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_FALSE(actionButton->activeSelf());
  // A press on the middle tile is its action: the locked one unlocks (lock and price go) and is equipped.
  scroller->SetPostion(1, false);
  Step();
  Click(Tile(1).tileRect().screenRect().center());
  EXPECT_FALSE(Tile(1).lockGo->activeSelf());
  EXPECT_FALSE(strip->tiles()[1]->Locked());
  EXPECT_EQ(strip->selectionIndex(), 1);
  EXPECT_TRUE(marker->activeSelf());
  // Three configured objects: the indicator is left as it is.
  strip->equippedAndNonEquippedGos.push_back(marker);
  scroller->SetPostion(3, false);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_FALSE(actionButton->activeSelf());
}

// A press on a side tile starts a fixed move to it. While that runs tiles slide under the pointer,
// so the second press must not change the target.
TEST_F(TileStripTest, APressOnAnotherTileBringsItToTheMiddleAndPressesDuringThatMoveAreIgnored) {
  Build(FiveItems());
  Open();
  Click(Tile(1).tileRect().screenRect().center());
  EXPECT_TRUE(scroller->isFixedMoving());
  EXPECT_EQ(scroller->selectedIndex(), 1);
  Click(Tile(2).tileRect().screenRect().center());
  EXPECT_EQ(scroller->selectedIndex(), 1);
  Settle();
  EXPECT_FALSE(scroller->isFixedMoving());
  EXPECT_EQ(scroller->committedIndex(), 1);
  EXPECT_EQ(content->anchoredPosition.x, TargetX(1));
  EXPECT_EQ(strip->selectionIndex(), std::nullopt) << "navigating previews; it does not equip";
}

TEST_F(TileStripTest, EachWheelNotchStepsOneTileAndSnaps) {
  Build(FiveItems());
  Open();
  input.MoveTo(StripCentre());
  input.Scroll({0, 1});
  // One notch up moves one index forward, from tile 0 to 1, however small the scroll amount is in
  // units.
  Step();
  EXPECT_EQ(scroller->selectedIndex(), 1);
  input.Scroll({0, 1});  // a second notch while the first move runs goes one further
  Step();
  Settle();
  EXPECT_EQ(scroller->committedIndex(), 2);
  EXPECT_EQ(content->anchoredPosition.x, TargetX(2));
  input.Scroll({0, -1});
  Step();
  Settle();
  EXPECT_EQ(scroller->committedIndex(), 1);
  // Jumps to the first tile without a move, so a move seen after the next notch could only come
  // from the wheel.
  scroller->SetPostion(0, false);
  input.Scroll({0, -1});  // nothing before the first tile
  Step();
  EXPECT_FALSE(scroller->isAutoPositioning());
  EXPECT_EQ(scroller->committedIndex(), 0);
}

// A hidden strip cannot carry on stepping its move, so hiding has to complete it: position, commit
// and both flags. A fixed move left open would make the strip ignore presses after it is shown
// again.
TEST_F(TileStripTest, HidingTheStripDuringAMoveEndsTheMoveOnItsTile) {
  Build(FiveItems());
  Open();
  Click(Tile(1).tileRect().screenRect().center());
  ASSERT_TRUE(scroller->isAutoPositioning());
  stripObject->SetActive(false);
  EXPECT_FALSE(scroller->isAutoPositioning());
  EXPECT_FALSE(scroller->isFixedMoving());
  EXPECT_EQ(content->anchoredPosition.x, TargetX(1));
  EXPECT_EQ(scroller->committedIndex(), 1);
  stripObject->SetActive(true);
  Step();
  // The scroll view must be usable again as well, since an interrupted move gets no later chance
  // to restore it.
  EXPECT_TRUE(view->enabled());
  Click(Tile(3).tileRect().screenRect().center());
  Settle();
  EXPECT_EQ(scroller->committedIndex(), 3) << "the strip still answers after being hidden";
}

TEST_F(TileStripTest, TheStripSnapsOnRealTimeWhileTheGameClockStands) {
  Build(FiveItems());
  Open();
  // With the scale at 0 the scaled time per step is 0. A snap driven by it would never advance,
  // and Settle would run to its limit with the move still open.
  Time::SetTimeScale(0);
  Click(Tile(2).tileRect().screenRect().center());
  Settle();
  Time::SetTimeScale(1);
  EXPECT_FALSE(scroller->isAutoPositioning());
  EXPECT_EQ(scroller->committedIndex(), 2);
  EXPECT_EQ(content->anchoredPosition.x, TargetX(2));
}

// 800 / 2 - 200 / 2 = 300, plus 5 gives 305. For 801 the 300.5 is cut to 300, so the result is the
// same. The cut comes before the 5 is added, and rounding down instead would turn the last case
// into -96.
TEST(CenterAlignerMargin, HalfTheViewLessHalfATileCutTowardZeroPlusFive) {
  EXPECT_EQ(CenterAligner::Margin(800, 200), 305);
  EXPECT_EQ(CenterAligner::Margin(801, 200), 305);
  EXPECT_EQ(CenterAligner::Margin(100, 301), -95);  // -100.5 cut toward zero is -100
}

}  // namespace
}  // namespace fs::testing
