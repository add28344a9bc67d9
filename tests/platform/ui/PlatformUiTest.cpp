/*
 * Checks the two ends of the UI that meet the platform: painting and input. PaintUi turns
 * collected draw commands into Painter2D calls, which a recording painter stores for comparison.
 * PlatformUiInput presents touch and mouse as one pointer; the test feeds raw events through
 * InputFeed and calls Input::NewFrame() before it reads them.
 */
#include "UiTest.h"
#include "platform/input/Input.h"
#include "platform/paint/Painter2D.h"
#include "platform/render/Texture.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/PlatformUi.h"

namespace fs::testing {
namespace {

// Records what would be painted; text is 10 px per character and 20 px high.
class RecordingPainter : public Painter2D {
 public:
  // One painter call. The meaning of at depends on the kind: the top left corner for text, the
  // lower uv corner for images; fills and strokes leave it empty.
  struct Call {
    std::string what;
    Rect rect;
    Color color;
    std::string text;
    Vector2 at;
  };
  std::vector<Call> calls;
  // Depth of open clips: it must be back at 0 once painting ends, or a push and a pop did not pair
  // up.
  int clips = 0;
  void FillRect(const Rect& r, Color c, float) override { calls.push_back({"fill", r, c, "", {}}); }
  void StrokeRect(const Rect& r, Color c, float, float) override { calls.push_back({"stroke", r, c, "", {}}); }
  void Image(const std::shared_ptr<Texture2D>&, const Rect& r, Vector2 uvMin, Vector2, Color c) override {
    calls.push_back({"image", r, c, "", uvMin});
  }
  void Text(std::string_view t, Vector2 topLeft, float, Color c, float) override {
    calls.push_back({"text", {}, c, std::string(t), topLeft});
  }
  Vector2 MeasureText(std::string_view t, float, float) const override {
    // The size counts bytes, so the measure holds for ASCII text only.
    return {10.0f * static_cast<float>(t.size()), 20};
  }
  void PushClip(const Rect&) override { ++clips; }
  void PopClip() override { --clips; }
};

using PaintUiTest = UiTest;

TEST_F(PaintUiTest, TextRunsAlignInTheirRectAndKnownSpritesBecomeImages) {
  auto& label = Box("label", {0, 0}, {200, 100}).sceneObject().AddComponent<Label>();
  label.text = "ab<color=#ff0000ff>cd</color>";
  label.alignment = TextAnchor::MiddleCenter;
  label.fontSize = 20;
  auto& icon = Box("icon", {300, 0}, {50, 50}).sceneObject().AddComponent<Image>();
  icon.sprite = "coin";
  auto& missing = Box("missing", {-300, 0}, {50, 50}).sceneObject().AddComponent<Image>();
  missing.sprite = "nowhere";

  auto sheet = std::make_shared<Texture2D>(4, 4);
  Sprite coin{"coin", sheet, {2, 0}, {2, 2}};
  UiResources resources;
  // Looks up sprites by name and returns null for unknown ones. It points at the local coin, which
  // has to outlive the PaintUi call.
  resources.sprite = [&](const std::string& name) { return name == "coin" ? &coin : nullptr; };

  RecordingPainter painter;
  PaintUi(painter, CollectDrawCommands(), resources);
  std::vector<RecordingPainter::Call> texts, images, fills;
  // Whatever is neither text nor image lands in fills, strokes included, so the later count of 1
  // also rules out an extra outline.
  for (auto& c : painter.calls) (c.what == "text" ? texts : c.what == "image" ? images : fills).push_back(c);

  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "ab");
  EXPECT_EQ(texts[1].text, "cd");
  EXPECT_TRUE(texts[1].color == Color::red());
  // 40 px of text centred in the label's 200 px: it starts 80 px in; the second run follows the first.
  Rect r = label.rectTransform().screenRect();
  EXPECT_FLOAT_EQ(texts[0].at.x, r.x + 80);
  // The first run is 2 characters of 10 px, so the second starts at 80 + 20.
  EXPECT_FLOAT_EQ(texts[1].at.x, r.x + 100);
  EXPECT_GT(texts[0].at.y, r.y + 50);  // the line's top is above the middle
  EXPECT_LT(texts[0].at.y, r.yMax());

  ASSERT_EQ(images.size(), 1u);
  // The sprite starts at pixel 2 of a sheet 4 pixels wide: 2 / 4 = 0.5.
  EXPECT_TRUE(images[0].at == (Vector2{0.5f, 0}));  // uv of the sprite's rectangle in the sheet
  EXPECT_EQ(fills.size(), 1u);  // the unknown sprite is still shown as a box
  EXPECT_EQ(painter.clips, 0);
}

TEST(PlatformUiInput, MouseThenTouchDriveThePointer) {
  // Input state is static, so it is cleared here and again at the end to keep events from leaking
  // into other tests.
  Input::Reset();
  PlatformUiInput in;
  EXPECT_FALSE(in.pointerPresent());
  InputFeed::Finger(3, {40, 50}, true);
  Input::NewFrame();
  EXPECT_TRUE(in.pointerPresent());
  EXPECT_TRUE(in.pointerPressedThisFrame());
  EXPECT_TRUE(in.pointerPosition() == (Vector2{40, 50}));
  InputFeed::FingerUp(3);
  Input::NewFrame();
  EXPECT_TRUE(in.pointerReleasedThisFrame());
  EXPECT_FALSE(in.pointerHeld());

  InputFeed::MouseMoved({100, 200});
  InputFeed::MouseButton(0, true);
  InputFeed::Key(KeyCode::Backspace, true);
  InputFeed::Text("é");
  Input::NewFrame();
  EXPECT_TRUE(in.pointerHeld());
  // With the finger gone, the mouse supplies the position.
  EXPECT_TRUE(in.pointerPosition() == (Vector2{100, 200}));
  EXPECT_EQ(in.keysPressed(), std::vector<UiKey>{UiKey::Backspace});
  EXPECT_EQ(in.typedText(), "é");
  Input::Reset();
}

}  // namespace
}  // namespace fs::testing
