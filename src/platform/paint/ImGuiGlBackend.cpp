/*
 * Draws a painter's finished ImGui frame through ImGui's OpenGL 3 renderer. Each method makes the
 * painter's context current and then puts the previous one back. Only a reference to the painter
 * is held, so the painter must outlive this object.
 */
#include "platform/paint/ImGuiGlBackend.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <stdexcept>

#include "platform/paint/ImGuiPainter.h"

namespace fs {

ImGuiGlBackend::ImGuiGlBackend(ImGuiPainter& painter) : _painter(painter) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(painter.context());
  bool ok = ImGui_ImplOpenGL3_Init("#version 330 core");
  // The font texture must exist before the painter records a frame: its draw commands name it.
  if (ok) ok = ImGui_ImplOpenGL3_CreateDeviceObjects();
  ImGui::SetCurrentContext(previous);
  // Thrown only after the previous context is back, so a failed start leaves the caller's ImGui
  // state current.
  if (!ok) throw std::runtime_error("cannot start the interface painter's OpenGL backend");
}

ImGuiGlBackend::~ImGuiGlBackend() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(_painter.context());
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::SetCurrentContext(previous);
}

void ImGuiGlBackend::Render() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(_painter.context());
  // Null while no finished frame exists, and then nothing is drawn.
  if (ImDrawData* data = ImGui::GetDrawData()) ImGui_ImplOpenGL3_RenderDrawData(data);
  ImGui::SetCurrentContext(previous);
}

}  // namespace fs
