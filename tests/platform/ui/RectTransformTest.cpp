/*
 * Checks how anchors, pivot, position and size delta become rectangles, and how the canvas scale
 * turns canvas units into screen pixels. The tests set these fields directly and read
 * canvasRect(), screenRect() or the corners, with no layout update in between. Both spaces have y
 * growing upwards.
 */
#include "UiTest.h"

namespace fs::testing {
namespace {

class RectTransformTest : public UiTest {};

// One row of the placement table: the inputs to set on a child and the rectangle they must give.
struct RectCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, pos, sizeDelta;
  Rect expected;  // in canvas units, inside a 400 x 200 parent at (100, 50)
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  auto& parent = Box("parent", {0, 0}, {400, 200}, {0, 0});
  parent.pivot = {0, 0};
  parent.anchoredPosition = {100, 50};
  const RectCase cases[] = {
      {"centre point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
      {"lower-left anchor, pivot corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {110, 70, 50, 60}},
      {"upper-right anchor, pivot upper right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 30}, {465, 215, 30, 30}},
      {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 380, 190}},
      {"horizontal stretch, offset pivot", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 50}, {100, 190, 400, 50}},
  };
  // The size is the anchor span plus sizeDelta. For the inset stretch that is 400 - 20 by 200 -
  // 10, centred on (300, 150), hence the corner (110, 55). For the offset pivot, the anchor lies
  // on the top edge at 250, the position lowers the pivot to 240, and a height of 50 below it
  // gives y = 190.
  for (const auto& c : cases) {
    auto& r = Box(parent.sceneObject(), c.what, c.pos, c.sizeDelta);
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    EXPECT_EQ(r.canvasRect(), c.expected) << c.what << " got " << r.canvasRect().x << "," << r.canvasRect().y << " "
                                          << r.canvasRect().width << "x" << r.canvasRect().height;
    // The local rectangle is the same size, placed around the pivot.
    EXPECT_EQ(r.rect(), (Rect{-c.expected.width * c.pivot.x, -c.expected.height * c.pivot.y, c.expected.width, c.expected.height}))
        << c.what;
  }
}

TEST_F(RectTransformTest, CanvasScalesWithTheScreenFromItsReferenceResolution) {
  auto& r = Box("box", {0, 0}, {100, 100}, {0, 0});
  r.pivot = {0, 0};
  r.anchoredPosition = {10, 10};
  Screen::SetSize(2560, 1440);  // twice the reference on both axes
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
  EXPECT_EQ(canvas->size(), (Vector2{1280, 720}));
  // Corners run clockwise from the lower left and are in pixels: 10 * 2 = 20 and (10 + 100) * 2 =
  // 220.
  auto corners = r.GetWorldCorners();
  EXPECT_EQ(corners[0], (Vector2{20, 20}));
  EXPECT_EQ(corners[1], (Vector2{20, 220}));
  EXPECT_EQ(corners[2], (Vector2{220, 220}));
  EXPECT_EQ(corners[3], (Vector2{220, 20}));

  // A wider screen: width ratio 2, height ratio 1, blended halfway in log space -> sqrt(2).
  Screen::SetSize(2560, 720);
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.0f), 1e-5f);
  // At 1 only the height ratio counts, which is 720 / 720, so the canvas becomes as wide as the
  // screen.
  canvas->matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  EXPECT_FLOAT_EQ(canvas->size().x, 2560);

  canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  canvas->constantScaleFactor = 1.5f;
  // The constant factor replaces the one derived from the screen: 100 * 1.5.
  EXPECT_FLOAT_EQ(r.screenRect().width, 150);
}

TEST_F(RectTransformTest, ScreenToLocalAndSizeWithCurrentAnchors) {
  auto& r = Box("box", {0, 0}, {200, 100});
  EXPECT_EQ(r.ScreenToLocal({640, 360}), (Vector2{0, 0}));
  // Local coordinates start at the pivot, here the centre of the box, so its upper right corner is
  // (100, 50).
  EXPECT_EQ(r.ScreenToLocal({740, 410}), (Vector2{100, 50}));
  auto& stretched = Box(r.sceneObject(), "inner", {0, 0}, {0, 0});
  stretched.SetAnchors({0, 0}, {1, 1});
  stretched.SetSizeWithCurrentAnchors(0, 150);
  // The stretched anchors already span the parent's 200 units, so a width of 150 needs a delta of
  // 150 - 200.
  EXPECT_FLOAT_EQ(stretched.sizeDelta.x, -50);
  EXPECT_FLOAT_EQ(stretched.canvasRect().width, 150);
}

}  // namespace
}  // namespace fs::testing
