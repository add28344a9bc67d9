// What the canvases show, as a flat list of draw commands in screen pixels, back to front: canvases
// by sorting order, then each tree in hierarchy order (a parent before its children). The painter
// turns the list into ImGui draw calls; headless, tests read it to check what would be drawn where.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/Label.h"
#include "platform/core/Rect.h"

namespace fs {

struct UiDrawCommand {
  enum class Kind { Rect, Sprite, Texture, Text };
  Kind kind = Kind::Rect;
  const SceneObject* source = nullptr;
  Rect rect;               // screen pixels
  Color color;             // tint included
  bool clipped = false;    // inside a mask: draw only within `clip`
  Rect clip;
  float cornerRadius = 0;  // pixels; plain rectangles only
  std::string resource;    // sprite or texture name
  Rect uvRect{0, 0, 1, 1};
  // Text
  std::vector<std::vector<TextRun>> lines;
  float fontSize = 0;      // pixels
  float lineHeight = 0;    // pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
};

std::vector<UiDrawCommand> CollectDrawCommands();

}  // namespace fs
