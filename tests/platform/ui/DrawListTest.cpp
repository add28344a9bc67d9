/*
 * Checks the draw commands collected from a tree of canvases, images and labels: their order,
 * pixel rectangles, clipping and text lines. The tests build a scene with the UiTest helpers, call
 * CollectDrawCommands() and compare the result. Commands reflect the scene at the time of the
 * call, so a changed property needs a new collection.
 */
#include "UiTest.h"
#include "platform/ui/DrawList.h"

namespace fs::testing {
namespace {

class DrawListTest : public UiTest {};

TEST_F(DrawListTest, CommandsFollowCanvasOrderThenHierarchyWithMasksAndScale) {
  Screen::SetSize(2560, 1440);  // scale 2
  auto& top = SceneObject::Create("Top");
  top.AddComponent<Canvas>().sortingOrder = 1;
  Box(top, "over", {0, 0}, {50, 50}).sceneObject().AddComponent<Image>();  // made first, drawn last

  auto& panel = Box("panel", {0, 0}, {400, 200});
  auto& bg = panel.sceneObject().AddComponent<Image>();
  bg.cornerRadius = 10;
  panel.sceneObject().AddComponent<RectMask>();
  auto& text = Box(panel.sceneObject(), "text", {0, 0}, {400, 40}).sceneObject().AddComponent<Label>();
  text.text = "Hi <color=#ff0000ff>there</color>";
  text.fontSize = 20;
  Box(panel.sceneObject(), "outside", {0, 300}, {50, 50}).sceneObject().AddComponent<Image>();  // masked away
  auto& bar = Box(panel.sceneObject(), "bar", {0, -50}, {100, 10}).sceneObject().AddComponent<Image>();
  bar.type = Image::Type::Filled;
  bar.SetFillAmount(0.5f);
  auto& hidden = Box(panel.sceneObject(), "hidden", {0, 0}, {10, 10});
  hidden.sceneObject().AddComponent<Image>();
  hidden.sceneObject().SetActive(false);

  auto cmds = CollectDrawCommands();
  std::vector<std::string> names;
  for (auto& c : cmds) names.push_back(c.source->name());
  EXPECT_EQ(names, (std::vector<std::string>{"panel", "text", "bar", "over"}));
  ASSERT_EQ(cmds.size(), 4u);
  // The panel is centred on a 1280 x 720 canvas, so its corner is at (440, 260); scale 2 doubles
  // the corner and the 400 x 200 size. The radius of 10 and the font size of 20 double too.
  EXPECT_EQ(cmds[0].rect, (Rect{880, 520, 800, 400}));
  EXPECT_FLOAT_EQ(cmds[0].cornerRadius, 20);
  EXPECT_TRUE(cmds[1].clipped);
  EXPECT_EQ(cmds[1].clip, cmds[0].rect);
  EXPECT_EQ(cmds[1].kind, UiDrawCommand::Kind::Text);
  EXPECT_FLOAT_EQ(cmds[1].fontSize, 40);
  ASSERT_EQ(cmds[1].lines.size(), 1u);
  EXPECT_EQ(cmds[1].lines[0], (std::vector<TextRun>{{"Hi ", Color::white()}, {"there", Color::red()}}));
  // The full bar spans 590 to 690 across the canvas, or 1180 to 1380 in pixels; filling 0.5 keeps
  // the left 100 pixels.
  EXPECT_EQ(cmds[2].rect, (Rect{1180, 610, 100, 20}));  // half of the bar
}

TEST_F(DrawListTest, TruncatedTextKeepsTheLinesThatFit) {
  auto& l = Box("l", {0, 0}, {100, 50}).sceneObject().AddComponent<Label>();
  l.fontSize = 20;  // lines of 24
  l.text = "a\nb\nc\nd";
  auto cmds = CollectDrawCommands();
  ASSERT_EQ(cmds.size(), 1u);
  // Two lines need 48 of the 50 units of height; a third would need 72.
  EXPECT_EQ(cmds[0].lines.size(), 2u);
  l.verticalOverflow = Label::VerticalOverflow::Overflow;
  EXPECT_EQ(CollectDrawCommands()[0].lines.size(), 4u);
}

}  // namespace
}  // namespace fs::testing
