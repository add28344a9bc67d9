// Automatic layout: layout elements report minimum, preferred and flexible sizes; horizontal and
// vertical layout groups place their active children in a row or a column; a content size fitter
// sizes its rectangle to its preferred size; an aspect-ratio fitter keeps width / height.
// Layout is applied by LayoutRebuilder, top down, whenever canvases are updated (each frame before
// drawing, and before the event system hit-tests).
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace fs {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Overrides the sizes layout groups read; a negative value leaves that size to the widget.
class LayoutElement : public Component {
  FS_COMPONENT(LayoutElement)

 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;

  // Sizes along an axis (0 horizontal, 1 vertical) from the children.
  float minSize(int axis) const { return Measure(axis, false); }
  float preferredSize(int axis) const { return Measure(axis, true); }
  // Places the children inside this rectangle.
  void SetLayout();

 protected:
  explicit LayoutGroup(int mainAxis) : _mainAxis(mainAxis) {}
  LayoutGroup(const LayoutGroup&) = default;
  void Awake() override;

 private:
  float Measure(int axis, bool preferred) const;
  std::vector<RectTransform*> LayoutChildren() const;
  bool controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
  int _mainAxis;
};

class HorizontalLayoutGroup : public LayoutGroup {
  FS_COMPONENT(HorizontalLayoutGroup)
 public:
  HorizontalLayoutGroup() : LayoutGroup(0) {}
};

class VerticalLayoutGroup : public LayoutGroup {
  FS_COMPONENT(VerticalLayoutGroup)
 public:
  VerticalLayoutGroup() : LayoutGroup(1) {}
};

class ContentSizeFitter : public Component {
  FS_COMPONENT(ContentSizeFitter)

 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout();
};

class AspectRatioFitter : public Component {
  FS_COMPONENT(AspectRatioFitter)

 public:
  enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1.0f;  // width / height

  void SetLayout();
};

namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
inline float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
inline float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Applies fitters and layout groups in the active tree under `root`, parents before children.
void Rebuild(SceneObject& root);
}  // namespace LayoutRebuilder

}  // namespace fs
