#include "platform/ui/Label.h"
#include "platform/ui/Registration.h"

#include "platform/ui/RectTransform.h"

namespace fs {

namespace {

TextMeasure::Fn g_measure;

size_t CodepointCount(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

void Append(std::vector<TextRun>& runs, std::string_view text, Color color) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == color)
    runs.back().text += text;
  else
    runs.push_back({std::string(text), color});
}

// Parses "<color=...>" at `pos`; returns the tag's length, or 0 when it is not a valid opening tag.
size_t OpeningTag(std::string_view text, size_t pos, Color& out) {
  constexpr std::string_view kOpen = "<color=";
  if (text.substr(pos, kOpen.size()) != kOpen) return 0;
  size_t close = text.find('>', pos);
  if (close == std::string_view::npos) return 0;
  std::string_view value = text.substr(pos + kOpen.size(), close - pos - kOpen.size());
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  if (value.empty() || value.front() != '#') return 0;
  auto c = Color::FromHex(value);
  if (!c) return 0;
  out = *c;
  return close - pos + 1;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor) {
  std::vector<TextRun> runs;
  std::vector<Color> stack{baseColor};
  constexpr std::string_view kClose = "</color>";
  size_t start = 0, i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    Color c;
    if (size_t n = OpeningTag(text, i, c)) {
      Append(runs, text.substr(start, i - start), stack.back());
      stack.push_back(c);
      i += n;
      start = i;
    } else if (stack.size() > 1 && text.substr(i, kClose.size()) == kClose) {
      Append(runs, text.substr(start, i - start), stack.back());
      stack.pop_back();
      i += kClose.size();
      start = i;
    } else {
      ++i;
    }
  }
  Append(runs, text.substr(start), stack.back());
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (auto& r : ParseRichText(text, Color::white())) out += r.text;
  return out;
}

float TextMeasure::Width(std::string_view text, float fontSize) {
  if (g_measure) return g_measure(text, fontSize);
  return static_cast<float>(CodepointCount(text)) * fontSize * 0.5f;
}
void TextMeasure::Set(Fn fn) { g_measure = std::move(fn); }

std::vector<TextRun> Label::runs() const {
  Color base = drawnColor();
  if (!richText) return text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text, base}};
  auto out = ParseRichText(text, base);
  // Tag colours are tinted like the base colour.
  for (auto& r : out)
    if (!(r.color == base)) r.color = r.color * tint();
  return out;
}

std::vector<std::vector<TextRun>> Label::Lines(float width) const {
  std::vector<std::vector<TextRun>> lines(1);
  float x = 0;
  bool wrap = horizontalOverflow == HorizontalOverflow::Wrap;
  auto put = [&](std::string_view piece, Color c) {
    if (piece.empty()) return;
    auto& line = lines.back();
    if (!line.empty() && line.back().color == c)
      line.back().text += piece;
    else
      line.push_back({std::string(piece), c});
  };
  for (auto& run : runs()) {
    std::string_view s = run.text;
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] == '\n') {
        lines.emplace_back();
        x = 0;
        ++i;
        continue;
      }
      // One word with the spaces before it.
      size_t j = i;
      while (j < s.size() && s[j] == ' ') ++j;
      while (j < s.size() && s[j] != ' ' && s[j] != '\n') ++j;
      std::string_view piece = s.substr(i, j - i);
      float w = TextMeasure::Width(piece, fontSize);
      if (wrap && x > 0 && x + w > width + 0.01f) {
        // Spaces at a wrap are dropped from both lines.
        auto& prev = lines.back();
        while (!prev.empty()) {
          auto& t = prev.back().text;
          while (!t.empty() && t.back() == ' ') t.pop_back();
          if (!t.empty()) break;
          prev.pop_back();
        }
        lines.emplace_back();
        size_t k = piece.find_first_not_of(' ');
        piece = k == std::string_view::npos ? std::string_view{} : piece.substr(k);
        w = TextMeasure::Width(piece, fontSize);
        x = 0;
      }
      put(piece, run.color);
      x += w;
      i = j;
    }
  }
  if (lines.size() == 1 && lines[0].empty()) lines.clear();
  return lines;
}

std::vector<std::vector<TextRun>> Label::Lines() const { return Lines(rectTransform().canvasRect().width); }

float Label::preferredWidth() const {
  float best = 0;
  std::string plain = richText ? StripRichText(text) : text;
  size_t start = 0;
  while (start <= plain.size()) {
    size_t end = plain.find('\n', start);
    if (end == std::string::npos) end = plain.size();
    best = std::max(best, TextMeasure::Width(std::string_view(plain).substr(start, end - start), fontSize));
    start = end + 1;
  }
  return best;
}

float Label::preferredHeight() const {
  size_t n = Lines().size();
  return static_cast<float>(n) * TextMeasure::LineHeight(fontSize) * lineSpacing;
}

FS_REGISTER_COMPONENT(Label) {
  using A = TextAnchor;
  type.Enum<A>({{"UpperLeft", A::UpperLeft}, {"UpperCenter", A::UpperCenter}, {"UpperRight", A::UpperRight},
                {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
                {"LowerLeft", A::LowerLeft}, {"LowerCenter", A::LowerCenter}, {"LowerRight", A::LowerRight}});
  using H = Label::HorizontalOverflow;
  using V = Label::VerticalOverflow;
  type.Enum<H>({{"Wrap", H::Wrap}, {"Overflow", H::Overflow}});
  type.Enum<V>({{"Truncate", V::Truncate}, {"Overflow", V::Overflow}});
  RegisterGraphicFields(type);
  type.Field("text", &Label::text)
      .Field("fontSize", &Label::fontSize)
      .Field("alignment", &Label::alignment)
      .Field("richText", &Label::richText)
      .Field("bold", &Label::bold)
      .Field("horizontalOverflow", &Label::horizontalOverflow)
      .Field("verticalOverflow", &Label::verticalOverflow)
      .Field("lineSpacing", &Label::lineSpacing);
  type.Operation("SetText", &Label::SetText);
}

}  // namespace fs
