// Painter2D on Dear ImGui draw lists, with the DejaVu Sans font found on the system. Without a GL
// context it still measures text exactly (the font atlas is built on the CPU); the desktop backend
// renders the recorded lists each frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/paint/Painter2D.h"

struct ImGuiContext;
struct ImDrawList;
struct ImFont;

namespace fs {

class ImGuiPainter final : public Painter2D {
 public:
  // Looks up the GL texture of a texture for images; images are skipped without one.
  using TextureResolver = std::function<void*(const std::shared_ptr<Texture2D>&)>;

  ImGuiPainter();
  ~ImGuiPainter() override;
  ImGuiPainter(const ImGuiPainter&) = delete;
  ImGuiPainter& operator=(const ImGuiPainter&) = delete;

  // Starts recording a frame of the given size; EndFrame finishes the draw lists (the desktop backend
  // then renders them with ImGui's OpenGL backend).
  void BeginFrame(int screenWidth, int screenHeight);
  void EndFrame();
  void SetTextureResolver(TextureResolver resolver) { _resolver = std::move(resolver); }
  ImGuiContext* context() const { return _context; }
  bool fontFound() const { return _fontFound; }

  void FillRect(const Rect& r, Color c, float rounding) override;
  void StrokeRect(const Rect& r, Color c, float thickness, float rounding) override;
  void Image(const std::shared_ptr<Texture2D>& texture, const Rect& r, Vector2 uvMin, Vector2 uvMax,
             Color tint) override;
  void Text(std::string_view utf8, Vector2 topLeft, float fontSize, Color c, float wrapWidth) override;
  Vector2 MeasureText(std::string_view utf8, float fontSize, float wrapWidth) const override;
  void PushClip(const Rect& r) override;
  void PopClip() override;

 private:
  float FlipY(float y) const { return static_cast<float>(_height) - y; }
  ImGuiContext* _context = nullptr;
  ImFont* _font = nullptr;
  ImDrawList* _list = nullptr;
  bool _fontFound = false;
  int _width = 1280, _height = 720;
  TextureResolver _resolver;
};

}  // namespace fs
