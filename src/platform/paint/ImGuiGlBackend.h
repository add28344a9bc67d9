// Renders an ImGuiPainter's recorded frame into the current OpenGL 3.3 context.
#pragma once

namespace fs {

class ImGuiPainter;

class ImGuiGlBackend {
 public:
  explicit ImGuiGlBackend(ImGuiPainter& painter);  // needs a live GL context
  ~ImGuiGlBackend();
  ImGuiGlBackend(const ImGuiGlBackend&) = delete;
  ImGuiGlBackend& operator=(const ImGuiGlBackend&) = delete;

  void Render();  // after painter.EndFrame()

 private:
  ImGuiPainter& _painter;
};

}  // namespace fs
