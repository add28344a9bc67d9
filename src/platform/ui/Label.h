// Label: a text widget. Rich text understands the colour tags <color=#rrggbb> / <color=#rrggbbaa>
// ... </color> (nestable); a tag that does not parse is shown as typed. Text is measured through
// TextMeasure, which the painter replaces with its font; headless, glyphs advance by an even share of
// the font size, which is enough for layout and tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/Graphic.h"

namespace fs {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextRun {
  std::string text;
  Color color;
  friend bool operator==(const TextRun& a, const TextRun& b) { return a.text == b.text && a.color == b.color; }
};

// Splits rich text into runs of one colour; adjacent runs of the same colour are merged.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor);
// The text without its colour tags.
std::string StripRichText(std::string_view text);

class TextMeasure {
 public:
  using Fn = std::function<float(std::string_view text, float fontSize)>;
  static float Width(std::string_view text, float fontSize);
  static float LineHeight(float fontSize) { return fontSize * 1.2f; }
  static void Set(Fn fn);  // empty restores the headless estimate
};

class Label : public Graphic {
  FS_COMPONENT(Label)

 public:
  enum class HorizontalOverflow { Wrap, Overflow };
  enum class VerticalOverflow { Truncate, Overflow };

  std::string text;
  float fontSize = 24;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool bold = false;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  float lineSpacing = 1.0f;

  void SetText(std::string value) { text = std::move(value); }
  std::vector<TextRun> runs() const;
  // Lines as drawn in a box of the given width (canvas units), each a list of runs.
  std::vector<std::vector<TextRun>> Lines(float width) const;
  std::vector<std::vector<TextRun>> Lines() const;  // in its own rectangle
  float preferredWidth() const;   // widest line without wrapping
  float preferredHeight() const;  // all lines, wrapped to the current width
};

}  // namespace fs
