// Canvas: the screen-space root of a widget tree. Its rectangle covers the screen; with
// ScaleWithScreenSize its units follow a reference resolution (blending the width and height ratios
// logarithmically by matchWidthOrHeight), so the same layout reads alike at any resolution.
// Screen: the size the canvases cover; the window backend sets it, headless it stays as set.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Screen.h"
#include "platform/core/Vector.h"

namespace fs {

class Canvas : public Component {
  FS_COMPONENT(Canvas)

 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;  // 0: follow the width, 1: follow the height
  float constantScaleFactor = 1.0f;
  int sortingOrder = 0;  // higher canvases are drawn over and hit before lower ones

  float scaleFactor() const;
  Vector2 size() const;  // in canvas units
  bool isRootCanvas() const;

  // Active canvases, back to front (sorting order, then creation order).
  static std::vector<Canvas*> ActiveCanvases();
  // Applies pending layout (layout groups, fitters) of every active canvas.
  static void ForceUpdateCanvases();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;  // keeps layout current before the frame is drawn

 private:
  uint64_t _order = 0;
};

}  // namespace fs
