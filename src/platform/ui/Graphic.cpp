/*
 * Works out where graphics lie on screen, which part of them is filled and what the masks leave
 * visible, and registers the component fields. ClipRectOf is shared by Raycast and the draw list,
 * so a widget is hit only where it may also be drawn. Each rectangle comes from the object's
 * RectTransform, which Ensure supplies.
 */
#include "platform/ui/Graphic.h"
#include "platform/ui/Registration.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace fs {

RectTransform& Graphic::rectTransform() const { return RectTransform::Ensure(sceneObject()); }

void Graphic::Awake() { RectTransform::Ensure(sceneObject()); }

bool Graphic::Raycast(Vector2 screenPoint) const {
  if (!rectTransform().screenRect().Contains(screenPoint)) return false;
  Rect clip;
  // ClipRectOf returns false without a mask and leaves the clip unset, so it is tested only after
  // a true result.
  return !ClipRectOf(sceneObject(), clip) || clip.Contains(screenPoint);
}

// The clamp keeps the filled part inside the widget's rectangle.
void Image::SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

Rect Image::filledScreenRect() const {
  Rect r = rectTransform().screenRect();
  if (type != Type::Filled) return r;
  if (fillMethod == FillMethod::Horizontal) {
    float w = r.width * _fillAmount;
    // Origin 1 holds the fill against the far edge: x 100, width 200 and amount 0.25 give a width
    // of 50 starting at 250. Any other origin starts at x.
    return {fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height};
  }
  if (fillMethod == FillMethod::Vertical) {
    float h = r.height * _fillAmount;
    return {r.x, fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h};
  }
  // Radial360 has no rectangular part to return, so the whole rectangle counts.
  return r;
}

void RectMask::Awake() { RectTransform::Ensure(sceneObject()); }

Rect RectMask::screenRect() const { return RectTransform::Ensure(sceneObject()).screenRect(); }

bool ClipRectOf(const SceneObject& object, Rect& clip) {
  bool any = false;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    auto* m = o->GetComponent<RectMask>();
    if (!m || !m->enabled()) continue;
    // The first mask found sets the clip and each one further up can only shrink it. Masks
    // spanning x 0 to 100 and 60 to 200 leave 60 to 100. Disabled masks are passed over.
    clip = any ? Rect::Intersect(clip, m->screenRect()) : m->screenRect();
    any = true;
  }
  return any;
}

FS_REGISTER_RECORD(Rect) {
  type.Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);
}

FS_REGISTER_COMPONENT(Image) {
  type.Enum<Image::Type>({{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Filled", Image::Type::Filled}});
  using F = Image::FillMethod;
  type.Enum<F>({{"Horizontal", F::Horizontal}, {"Vertical", F::Vertical}, {"Radial360", F::Radial360}});
  RegisterGraphicFields(type);
  type.Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("cornerRadius", &Image::cornerRadius);
  // Exposed as an operation rather than a field, so that the amount goes through the clamp.
  type.Operation("SetFillAmount", &Image::SetFillAmount);
}

FS_REGISTER_COMPONENT(RawImage) {
  RegisterGraphicFields(type);
  type.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}

FS_REGISTER_COMPONENT(RectMask) { RegisterComponentOperations(type); }

}  // namespace fs
