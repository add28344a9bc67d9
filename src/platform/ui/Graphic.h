// Graphic: a visible widget with a colour that the pointer can hit (raycastTarget). Image draws a
// sprite (simple, nine-sliced or partly filled), RawImage a texture. RectMask clips its children,
// both when drawn and when hit.
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Rect.h"

namespace fs {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform& rectTransform() const;
  // Colour tint applied by a selectable's transitions, multiplied into the drawn colour.
  Color tint() const { return _tint; }
  void SetTint(Color tint) { _tint = tint; }
  Color drawnColor() const { return color * _tint; }
  // True when the screen point lies on this graphic (and inside every mask above it).
  virtual bool Raycast(Vector2 screenPoint) const;

 protected:
  void Awake() override;

 private:
  Color _tint = Color::white();
};

class Image : public Graphic {
  FS_COMPONENT(Image)

 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::string sprite;  // resource name; empty draws a plain rectangle
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top
  bool preserveAspect = false;
  float cornerRadius = 0;  // sliced look without a sprite: rounded panel corners, canvas units

  float fillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);  // clamped to 0...1
  // The part of the rectangle drawn (screen pixels): all of it unless filled horizontally/vertically.
  Rect filledScreenRect() const;

 private:
  float _fillAmount = 1.0f;
};

class RawImage : public Graphic {
  FS_COMPONENT(RawImage)

 public:
  std::string texture;
  Rect uvRect{0, 0, 1, 1};
};

class RectMask : public Component {
  FS_COMPONENT(RectMask)

 public:
  Rect screenRect() const;

 protected:
  void Awake() override;
};

// The clip rectangle (screen pixels) that the masks above `object` (itself included) leave; false
// when there is no mask.
bool ClipRectOf(const SceneObject& object, Rect& clip);

}  // namespace fs
