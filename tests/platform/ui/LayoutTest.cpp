/*
 * Checks how layout groups and fitters size and place rectangles. The tests build a group with
 * children, set its options and call Canvas::ForceUpdateCanvases(), which applies the layout,
 * before they read canvasRect(). Expected values are in canvas units with y growing upwards, so
 * the top padding is taken off the upper edge. Settings changed after an update need another one
 * to show.
 */
#include "UiTest.h"
#include "platform/ui/Layout.h"

namespace fs::testing {
namespace {

class LayoutTest : public UiTest {
 protected:
  // A group rectangle of 500 x 200 with its lower-left corner at (100, 100).
  RectTransform& GroupBox() {
    auto& g = Box("group", {100, 100}, {500, 200}, {0, 0});
    // With the pivot in the corner, a later change of width moves the right edge and leaves the
    // left one at 100.
    g.pivot = {0, 0};
    return g;
  }
  RectTransform& Child(RectTransform& parent, const char* name, Vector2 size, float prefW = -1, float prefH = -1) {
    auto& c = Box(parent.sceneObject(), name, {0, 0}, size);
    // A negative size means no preference; without any preference the child gets no LayoutElement
    // at all.
    if (prefW >= 0 || prefH >= 0) {
      auto& e = c.sceneObject().AddComponent<LayoutElement>();
      e.preferredWidth = prefW;
      e.preferredHeight = prefH;
    }
    return c;
  }
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
  auto& g = GroupBox();
  auto& h = g.sceneObject().AddComponent<HorizontalLayoutGroup>();
  // The order is left, right, top, bottom, as the expected positions show.
  h.padding = {10, 20, 5, 15};
  h.spacing = 8;
  h.childForceExpandWidth = h.childForceExpandHeight = false;
  auto& a = Child(g, "a", {100, 50});
  auto& b = Child(g, "b", {60, 80});
  auto& hidden = Child(g, "hidden", {300, 300});
  hidden.sceneObject().SetActive(false);  // inactive children take no room

  struct Case {
    TextAnchor align;
    float ax, ay, bx, by;  // lower-left corners expected
  } cases[] = {
      {TextAnchor::UpperLeft, 110, 245, 218, 215},
      {TextAnchor::MiddleCenter, 100 + 10 + (470 - 168) / 2.0f, 100 + 15 + (180 - 50) / 2.0f, 0, 0},
      {TextAnchor::LowerRight, 100 + 480 - 168, 115, 100 + 480 - 60, 115},
  };
  // The children take 100 + 8 + 60 = 168 of the 470 units between the paddings. Upper left puts a
  // at x = 100 + 10 and y = 300 - 5 - 50 = 245; lower right starts it at 580 - 168 = 412.
  for (auto& c : cases) {
    h.childAlignment = c.align;
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(a.canvasRect().min(), (Vector2{c.ax, c.ay})) << int(c.align);
    // A bx of 0 marks a case that states no position for b.
    if (c.bx != 0) {
      EXPECT_EQ(b.canvasRect().min(), (Vector2{c.bx, c.by})) << int(c.align);
    }
    EXPECT_EQ(a.canvasRect().size(), (Vector2{100, 50}));
  }
  EXPECT_FLOAT_EQ(h.preferredSize(0), 10 + 100 + 8 + 60 + 20);
  // Across the layout direction the tallest active child counts, here b with 80, not the sum.
  EXPECT_FLOAT_EQ(h.preferredSize(1), 5 + 80 + 15);
}

TEST_F(LayoutTest, ControlledSizesUsePreferredSizesAndShareTheRestByFlexibility) {
  auto& g = GroupBox();
  auto& h = g.sceneObject().AddComponent<HorizontalLayoutGroup>();
  h.childControlWidth = h.childControlHeight = true;
  h.childForceExpandWidth = false;
  h.childForceExpandHeight = true;
  h.spacing = 10;
  auto& a = Child(g, "a", {1, 1}, 100, 40);
  auto& b = Child(g, "b", {1, 1}, 150, 40);
  b.GetComponent<LayoutElement>()->flexibleWidth = 1;
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(a.canvasRect().width, 100);
  // After spacing, 490 units remain for preferred widths of 100 and 150. The spare 240 go to b,
  // the only flexible child: 150 + 240 = 390.
  EXPECT_FLOAT_EQ(b.canvasRect().width, 500 - 10 - 100);  // b takes what is left
  EXPECT_FLOAT_EQ(a.canvasRect().height, 200);            // expanded across
  EXPECT_FLOAT_EQ(b.canvasRect().x, 100 + 110);

  // Less room than preferred: sizes shrink toward their minimums.
  a.GetComponent<LayoutElement>()->minWidth = 50;
  b.GetComponent<LayoutElement>()->minWidth = 25;
  // The minimums add up to 75 and the preferred widths to 250. With 162.5 available, t = (162.5 -
  // 75) / (250 - 75) = 0.5, so a gets 50 + 0.5 * 50 = 75 and b gets 25 + 0.5 * 125 = 87.5.
  g.sizeDelta.x = 10 + 75 + 87.5f;  // t = 0.5
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(a.canvasRect().width, 75);
  EXPECT_FLOAT_EQ(b.canvasRect().width, 87.5f);
}

TEST_F(LayoutTest, VerticalGroupWithContentSizeFitterGrowsToItsChildren) {
  auto& g = Box("list", {0, 0}, {300, 10}, {0, 1});
  g.pivot = {0, 1};
  auto& v = g.sceneObject().AddComponent<VerticalLayoutGroup>();
  v.childControlHeight = true;
  v.childControlWidth = true;
  v.childForceExpandHeight = false;
  v.spacing = 5;
  v.padding = {0, 0, 10, 10};
  auto& fit = g.sceneObject().AddComponent<ContentSizeFitter>();
  fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 4; ++i) Child(g, "row", {1, 1}, -1, 50);
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(g.canvasRect().height, 10 + 4 * 50 + 3 * 5 + 10);
  EXPECT_FLOAT_EQ(g.canvasRect().yMax(), 720);  // pivot at the top stays put
  auto& last = g.sceneObject().child(3).transform();
  auto* lastRect = last.GetComponent<RectTransform>();
  // Three rows of 50 with their gaps of 5 lie above the last one, which puts its top at 545.
  EXPECT_FLOAT_EQ(lastRect->canvasRect().yMax(), 720 - 10 - 3 * 55);
  EXPECT_FLOAT_EQ(lastRect->canvasRect().width, 300);
}

TEST_F(LayoutTest, LabelsReportTheirTextSize) {
  auto& g = GroupBox();
  auto& h = g.sceneObject().AddComponent<HorizontalLayoutGroup>();
  h.childControlWidth = true;
  h.childForceExpandWidth = false;
  auto& l = Box(g.sceneObject(), "label", {0, 0}, {10, 10}).sceneObject().AddComponent<Label>();
  l.fontSize = 20;
  l.text = "<color=#ff0000ff>abcd</color>ef";  // tags take no room: 6 glyphs of 10
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(l.rectTransform().canvasRect().width, 60);
}

TEST_F(LayoutTest, AspectRatioFitterModes) {
  auto& parent = Box("parent", {0, 0}, {400, 200});
  auto& r = Box(parent.sceneObject(), "img", {0, 0}, {100, 100});
  auto& f = r.sceneObject().AddComponent<AspectRatioFitter>();
  f.aspectRatio = 0.5f;
  struct Case {
    AspectRatioFitter::AspectMode mode;
    Vector2 size;
  } cases[] = {
      {AspectRatioFitter::AspectMode::WidthControlsHeight, {100, 200}},
      {AspectRatioFitter::AspectMode::HeightControlsWidth, {100, 200}},
      {AspectRatioFitter::AspectMode::FitInParent, {100, 200}},
      {AspectRatioFitter::AspectMode::EnvelopeParent, {400, 800}},
  };
  // The order of the cases matters because the fitter's sizes stay on the rectangle. The first
  // case turns 100 x 100 into 100 x 200, and the second derives its width of 100 from that height
  // of 200; from the starting height it would get 50.
  for (auto& c : cases) {
    f.aspectMode = c.mode;
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(r.canvasRect().size(), c.size) << int(c.mode);
  }
  // After the last mode the image is 400 x 800, larger than its parent, but still centred on it.
  EXPECT_EQ(r.canvasRect().center(), parent.canvasRect().center());
}

}  // namespace
}  // namespace fs::testing
