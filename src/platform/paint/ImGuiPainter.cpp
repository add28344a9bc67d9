/*
 * Records interface painting into the background draw list of a private ImGui context. BeginFrame
 * opens the list, the paint calls append to it directly, and EndFrame closes it so that a GL
 * backend can render it. Outside that pair `_list` is null and paint calls do nothing, whereas
 * MeasureText works at any time because the constructor has already built the font atlas.
 */
#include "platform/paint/ImGuiPainter.h"

#include <imgui.h>

#include <filesystem>

#include "platform/core/Debug.h"

namespace fs {
namespace {
// Glyphs are rasterised at this size and scaled for other sizes: sharp enough for interface text.
constexpr float kAtlasFontSize = 32.0f;

// The first path that exists wins; null tells the constructor to fall back to ImGui's own font.
const char* FindFont() {
  static const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                     "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                     "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
  for (const char* c : candidates)
    if (std::filesystem::exists(c)) return c;
  return nullptr;
}

// Channels are clamped before scaling, so 0.2 becomes 51 and 1.5 becomes 255 instead of spilling
// into the neighbouring byte.
ImU32 ToImColor(Color c) {
  auto b = [](float v) { return static_cast<ImU32>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// ImGui keeps one current context per thread; ours is made current for every call.
class ContextScope {
 public:
  // The initialiser saves the old context before the body switches to the new one.
  explicit ContextScope(ImGuiContext* c) : _previous(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(c); }
  ~ContextScope() { ImGui::SetCurrentContext(_previous); }

 private:
  ImGuiContext* _previous;
};
}  // namespace

ImGuiPainter::ImGuiPainter() {
  _context = ImGui::CreateContext();
  ContextScope scope(_context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the player's files
  io.LogFilename = nullptr;
  ImFontConfig config;
  config.OversampleH = 2;
  if (const char* path = FindFont()) {
    // Latin, Latin-1 and general punctuation cover the game's texts.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2010, 0x205E, 0};
    // ImGui keeps the pointer to the ranges and reads it when the atlas is built, which is why the
    // array is static.
    _font = io.Fonts->AddFontFromFileTTF(path, kAtlasFontSize, &config, ranges);
  }
  // Taken before the fallback below fills `_font`, which would hide that the lookup failed.
  _fontFound = _font != nullptr;
  if (!_font) {
    Debug::LogWarning("DejaVu Sans not found (install fonts-dejavu-core); using the built-in font");
    config.SizePixels = kAtlasFontSize;
    _font = io.Fonts->AddFontDefault(&config);
  }
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // Called for its side effect of building the atlas; the pixels stay owned by the atlas and must
  // not be freed here.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the atlas on the CPU
}

ImGuiPainter::~ImGuiPainter() { ImGui::DestroyContext(_context); }

void ImGuiPainter::BeginFrame(int screenWidth, int screenHeight) {
  ContextScope scope(_context);
  _width = screenWidth;
  _height = screenHeight;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  // A fixed step, since nothing painted here depends on ImGui's own timing.
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  _list = ImGui::GetBackgroundDrawList();
}

void ImGuiPainter::EndFrame() {
  ContextScope scope(_context);
  ImGui::Render();
  _list = nullptr;
}

void ImGuiPainter::FillRect(const Rect& r, Color c, float rounding) {
  if (!_list) return;
  // ImGui's y runs downwards, so the rectangle's top edge becomes the smaller y: at height 720, a
  // rectangle from y 100 to 150 is drawn from 570 to 620.
  _list->AddRectFilled(ImVec2(r.x, FlipY(r.yMax())), ImVec2(r.xMax(), FlipY(r.y)), ToImColor(c), rounding);
}

void ImGuiPainter::StrokeRect(const Rect& r, Color c, float thickness, float rounding) {
  if (!_list) return;
  _list->AddRect(ImVec2(r.x, FlipY(r.yMax())), ImVec2(r.xMax(), FlipY(r.y)), ToImColor(c), rounding, 0, thickness);
}

void ImGuiPainter::Image(const std::shared_ptr<Texture2D>& texture, const Rect& r, Vector2 uvMin, Vector2 uvMax,
                         Color tint) {
  if (!_list || !_resolver || !texture) return;
  void* id = _resolver(texture);
  // A null id means the resolver has no GL texture for this image, so it is skipped.
  if (!id) return;
  // Our textures store the bottom row first, like GL; ImGui's v runs top to bottom on screen.
  _list->AddImage(id, ImVec2(r.x, FlipY(r.yMax())), ImVec2(r.xMax(), FlipY(r.y)), ImVec2(uvMin.x, uvMax.y),
                  ImVec2(uvMax.x, uvMin.y), ToImColor(tint));
}

void ImGuiPainter::Text(std::string_view utf8, Vector2 topLeft, float fontSize, Color c, float wrapWidth) {
  if (!_list) return;
  _list->AddText(_font, fontSize, ImVec2(topLeft.x, FlipY(topLeft.y)), ToImColor(c), utf8.data(),
                 utf8.data() + utf8.size(), wrapWidth);
}

Vector2 ImGuiPainter::MeasureText(std::string_view utf8, float fontSize, float wrapWidth) const {
  ContextScope scope(_context);
  // The huge maximum width means no cut-off, so only wrapWidth breaks lines. The end pointer is
  // passed because a string_view need not end in a zero byte.
  ImVec2 s = _font->CalcTextSizeA(fontSize, 1e9f, wrapWidth, utf8.data(), utf8.data() + utf8.size());
  return {s.x, s.y};
}

void ImGuiPainter::PushClip(const Rect& r) {
  if (_list) _list->PushClipRect(ImVec2(r.x, FlipY(r.yMax())), ImVec2(r.xMax(), FlipY(r.y)), true);
}

void ImGuiPainter::PopClip() {
  if (_list) _list->PopClipRect();
}

}  // namespace fs
