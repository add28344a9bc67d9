/*
 * Checks the text helpers and widgets of the UI: rich-text parsing, label wrapping, grouped number
 * formatting, the slider, the input field and filled images. The parsing and formatting tests run
 * tables of cases through free functions, while the others build their widgets on the fixture's
 * canvas. The slider and the input field are driven by scripted pointer and key input, which is
 * read back only after a frame has been stepped.
 */
#include "UiTest.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Slider.h"

namespace fs::testing {
namespace {

class WidgetsTest : public UiTest {};

// Colours nest: the closing tag after "b" returns to yellow, not to the base colour. A malformed
// tag stays in the text together with its closing tag, because nothing was opened for that one to
// close.
TEST(RichText, ColourTagsSplitTheTextIntoRuns) {
  // The alpha digits 80 give 0x80 / 255, about 0.502; a colour written with six digits is opaque.
  const Color base = Color::white(), green{0, 1, 0, 1}, yellow{1, 1, 0, 1}, halfRed{1, 0, 0, 0x80 / 255.0f};
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  } cases[] = {
      {"plain", {{"plain", base}}},
      {"Get <color=#00ff00ff>100</color> coins", {{"Get ", base}, {"100", green}, {" coins", base}}},
      {"<color=#ffff00>a<color=#ff000080>b</color>c</color>", {{"a", yellow}, {"b", halfRed}, {"c", yellow}}},
      {"bad <color=#zz>x</color>", {{"bad <color=#zz>x</color>", base}}},  // not a tag: shown as typed
      {"open <color=#00ff00ff>never closed", {{"open ", base}, {"never closed", green}}},
      {"stray </color> close", {{"stray </color> close", base}}},
      {"", {}},
  };
  for (auto& c : cases) EXPECT_EQ(ParseRichText(c.text, base), c.runs) << c.text;
  EXPECT_EQ(StripRichText("Get <color=#00ff00ff>100</color> coins"), "Get 100 coins");
}

TEST_F(WidgetsTest, LabelWrapsAtWordsInsideItsWidth) {
  auto& l = Box("label", {0, 0}, {100, 100}).sceneObject().AddComponent<Label>();
  l.fontSize = 20;  // 10 units a glyph headless
  l.text = "one two <color=#ff0000ff>three</color> four\nfive";
  auto lines = l.Lines();
  ASSERT_EQ(lines.size(), 3u);
  // "one two three" would need 130 of the 100 units, so the line breaks before "three" and the
  // space at the break belongs to neither line.
  EXPECT_EQ(lines[0], (std::vector<TextRun>{{"one two", Color::white()}}));
  EXPECT_EQ(lines[1], (std::vector<TextRun>{{"three", Color::red()}, {" four", Color::white()}}));  // exactly 100 wide
  EXPECT_EQ(lines[2], (std::vector<TextRun>{{"five", Color::white()}}));
  l.horizontalOverflow = Label::HorizontalOverflow::Overflow;
  // Without wrapping only the newline in the source splits the text.
  EXPECT_EQ(l.Lines().size(), 2u);
  EXPECT_FLOAT_EQ(l.preferredWidth(), 10 * 18);  // the longest source line
  l.richText = false;
  // With rich text off the tags are glyphs too: 18 visible ones plus 17 and 8 for the two tags
  // make 43.
  EXPECT_FLOAT_EQ(l.preferredWidth(), 10 * 43);
}

TEST(NumberFormat, N0GroupsThousandsAndRoundsHalvesAwayFromZero) {
  struct Case {
    double v;
    const char* s;
  } cases[] = {{0, "0"},          {999, "999"},          {1000, "1,000"},         {1234567.4, "1,234,567"},
               {2.5, "3"},        {-2.5, "-3"},          {-1234.5, "-1,235"},     {-0.4, "0"},
               {100000, "100,000"}, {1e12, "1,000,000,000,000"}};
  // Rounding happens before the sign is written, so -0.4 gives "0" and not "-0".
  for (auto& c : cases) EXPECT_EQ(FormatN0(c.v), c.s) << c.v;
}

TEST_F(WidgetsTest, SliderClampsRoundsAndFollowsThePointer) {
  auto& track = Box("slider", {0, 0}, {200, 20});
  track.sceneObject().AddComponent<Image>();
  auto& fill = Box(track.sceneObject(), "fill", {0, 0}, {0, 0});
  fill.SetAnchors({0, 0}, {1, 1});
  auto& slider = track.sceneObject().AddComponent<Slider>();
  slider.fillRect = &fill;
  slider.SetRange(0, 10);
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider.SetValue(12);
  EXPECT_FLOAT_EQ(slider.value(), 10);
  slider.SetWholeNumbers(true);
  slider.SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider.value(), 3);
  // The slider shows its value by moving the fill's right anchor: 3 in the range 0 to 10 is 0.3 of
  // the track.
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.3f);
  slider.SetValue(3.2f);  // rounds to the same value: no notice
  EXPECT_EQ(seen, (std::vector<float>{10, 3}));

  // Press at 3/4 of the track (x 540...740), then drag to its far end and beyond.
  Drag({690, 360}, {800, 360}, 2, false);
  // The first move already reaches x 745, past the track's end at 740, so the value is held at 10.
  EXPECT_FLOAT_EQ(slider.value(), 10);
  EXPECT_EQ(seen[2], 8);  // 7.5, rounded
  input.Release();
  Step();
}

TEST_F(WidgetsTest, InputFieldEditsAtTheCaretAndEndsTheEdit) {
  auto& r = Box("field", {0, 0}, {300, 50});
  r.sceneObject().AddComponent<Image>();
  auto& text = Box(r.sceneObject(), "text", {0, 0}, {280, 40}).sceneObject().AddComponent<Label>();
  // The label lies over the middle of the field; without this it could take the press meant for
  // the field's image.
  text.raycastTarget = false;
  auto& field = r.sceneObject().AddComponent<InputField>();
  field.textComponent = &text;
  field.characterLimit = 6;
  std::vector<std::string> ended;
  field.onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
  Click({640, 360});
  ASSERT_TRUE(field.isFocused());
  input.Type("héllo");
  Step();
  EXPECT_EQ(field.text(), "héllo");
  EXPECT_EQ(text.text, "héllo");
  input.PressKey(UiKey::Left);
  input.PressKey(UiKey::Left);
  input.PressKey(UiKey::Backspace);
  Step();
  EXPECT_EQ(field.text(), "hélo");
  // The caret counts characters, not bytes: from 5 it goes left to 3, and Backspace takes the
  // first "l" and leaves it at 2, although "é" is two bytes in UTF-8.
  EXPECT_EQ(field.caretPosition(), 2);
  input.Type("xyz");  // only two fit under the limit
  Step();
  EXPECT_EQ(field.text(), "héxylo");
  input.PressKey(UiKey::Return);
  Step();
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"héxylo"}));

  // A press elsewhere also ends the edit; numbers only take digits and one leading minus.
  field.contentType = InputField::ContentType::IntegerNumber;
  field.SetText("");
  Click({640, 360});
  input.Type("-1a2-");
  Step();
  // The letter is dropped, and so is the second minus because it does not lead.
  EXPECT_EQ(field.text(), "-12");
  Click({10, 10});
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ended.back(), "-12");
}

TEST_F(WidgetsTest, FilledImageDrawsItsShare) {
  auto& r = Box("bar", {0, 0}, {200, 20});
  auto& img = r.sceneObject().AddComponent<Image>();
  img.type = Image::Type::Filled;
  img.SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(img.fillAmount(), 1);
  img.SetFillAmount(0.25f);
  EXPECT_EQ(img.filledScreenRect(), (Rect{540, 350, 50, 20}));
  img.fillOrigin = 1;
  // Origin 1 fills from the right: a quarter of 200 is 50, so the share starts at 740 - 50 = 690.
  EXPECT_EQ(img.filledScreenRect(), (Rect{690, 350, 50, 20}));
}

}  // namespace
}  // namespace fs::testing
