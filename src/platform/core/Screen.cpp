/*
 * Keeps the screen size and drawn flag in variables shared by all callers; a refused size leaves
 * both dimensions as they were.
 */
#include "platform/core/Screen.h"

#include "platform/core/Errors.h"

namespace fs {
namespace {
int g_width = 1280, g_height = 720;
bool g_drawn = false;
}

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) throw ArgumentException("Screen size must be positive");
  g_width = width;
  g_height = height;
}
bool Screen::drawn() { return g_drawn; }
void Screen::SetDrawn(bool drawn) { g_drawn = drawn; }

}  // namespace fs
