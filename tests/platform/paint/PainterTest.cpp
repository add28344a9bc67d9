#include <gtest/gtest.h>

#include <imgui.h>

#include "platform/paint/ImGuiPainter.h"

namespace fs {
namespace {

TEST(ImGuiPainter, MeasuresTextHeadlessWithTheSystemFont) {
  ImGuiPainter painter;
  EXPECT_TRUE(painter.fontFound());
  Vector2 small = painter.MeasureText("Magazine", 20, 0);
  Vector2 big = painter.MeasureText("Magazine", 40, 0);
  EXPECT_GT(small.x, 40);
  EXPECT_NEAR(big.x / small.x, 2.0f, 0.05f);
  EXPECT_NEAR(big.y / small.y, 2.0f, 0.05f);
  // Wrapping at a narrow width makes more lines, no wider than the width (one long word aside).
  Vector2 wrapped = painter.MeasureText("Do you want to save build?", 20, 80);
  EXPECT_GT(wrapped.y, small.y * 1.5f);
  EXPECT_LE(wrapped.x, 81);
  EXPECT_EQ(painter.MeasureText("", 20, 0).x, 0);
}

TEST(ImGuiPainter, RecordsShapesIntoTheFrameAndFlipsY) {
  ImGuiPainter painter;
  painter.BeginFrame(200, 100);
  painter.FillRect({10, 10, 50, 20}, Color::red(), 4);
  painter.Text("Coins", {10, 90}, 18, Color::white(), 0);
  painter.EndFrame();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(painter.context());
  ImDrawData* data = ImGui::GetDrawData();
  ASSERT_NE(data, nullptr);
  ASSERT_GE(data->CmdListsCount, 1);
  const ImDrawList* list = data->CmdLists[0];
  ASSERT_GT(list->VtxBuffer.Size, 8);
  // The rectangle's vertices lie between y = 100 - 30 and 100 - 10 in ImGui's top-down space.
  float minY = 1e9f, maxY = -1e9f;
  for (int i = 0; i < 4; ++i) {
    minY = std::min(minY, list->VtxBuffer[i].pos.y);
    maxY = std::max(maxY, list->VtxBuffer[i].pos.y);
  }
  EXPECT_GE(minY, 69.0f);
  EXPECT_LE(maxY, 91.0f);
  ImGui::SetCurrentContext(previous);
}

}  // namespace
}  // namespace fs
