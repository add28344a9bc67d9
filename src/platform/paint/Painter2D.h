// 2D painting for the interface: filled and outlined rectangles, images, text, clipping, and text
// measurement (which layout needs even when nothing is painted). Coordinates are screen pixels with
// the origin at the bottom-left, as input reports them.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector.h"

namespace fs {

class Texture2D;

class Painter2D {
 public:
  virtual ~Painter2D() = default;
  virtual void FillRect(const Rect& r, Color c, float rounding = 0) = 0;
  virtual void StrokeRect(const Rect& r, Color c, float thickness = 1, float rounding = 0) = 0;
  // Part of a texture (uv 0...1, v up) stretched over the rectangle, multiplied by tint.
  virtual void Image(const std::shared_ptr<Texture2D>& texture, const Rect& r, Vector2 uvMin, Vector2 uvMax,
                     Color tint) = 0;
  // One line of text whose top-left corner is at `topLeft`; wraps at wrapWidth when it is positive.
  virtual void Text(std::string_view utf8, Vector2 topLeft, float fontSize, Color c, float wrapWidth = 0) = 0;
  virtual Vector2 MeasureText(std::string_view utf8, float fontSize, float wrapWidth = 0) const = 0;
  virtual void PushClip(const Rect& r) = 0;  // intersected with the current clip
  virtual void PopClip() = 0;
};

}  // namespace fs
