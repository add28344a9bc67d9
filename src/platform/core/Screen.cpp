#include "platform/core/Screen.h"

#include "platform/core/Errors.h"

namespace fs {
namespace {
int g_width = 1280, g_height = 720;
}

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) throw ArgumentException("Screen size must be positive");
  g_width = width;
  g_height = height;
}

}  // namespace fs
