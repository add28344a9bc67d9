// CenterAligner: pads a strip's horizontal layout so that its first and last tiles can reach the
// middle of the scroll view: both inner margins become half the viewport less half a tile, plus 5.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/Layout.h"

namespace fs {

class CenterAligner : public Component {
  FS_COMPONENT(CenterAligner)

 public:
  std::string sampleTemplate;  // template of one tile: its preferred width is read
  Ref<HorizontalLayoutGroup> horizontalLayoutGroup;

  // ⌊w / 2 − p / 2⌋ + 5 for viewport width w and tile width p (cut toward zero, then 5 added).
  static int Margin(float viewportWidth, float tileWidth);
  // Sets both margins from the scroll view on this object and the sample tile.
  void Apply();

 protected:
  void Start() override;

 private:
  Routine ApplyNextFrame();
};

}  // namespace fs
