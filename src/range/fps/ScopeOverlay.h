// ScopeOverlay: the view through a magnifying scope, drawn by the interface over the zoomed world: a
// round clear field with a fine reticle (cross-hair lines, heavier posts toward the rim, a centre
// dot) and the rest of the screen dark. The field is as wide as the screen's shorter side, so it
// stays round at any window size. Its object is stretched over the canvas; it builds its own parts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace fs::GamePlay {

class ScopeOverlay : public Component {
  FS_COMPONENT(ScopeOverlay)

 public:
  // The generated picture of the field and reticle, in the texture library.
  static constexpr const char* TEXTURE_NAME = "Range/ScopeView";
  static constexpr int TEXTURE_SIZE = 1024;

  // Fits the field to the shorter side and the dark margins to the rest.
  void Layout();

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Build();

  Ref<RawImage> _field;
  Ref<Image> _margins[4];  // left, right, bottom, top
};

}  // namespace fs::GamePlay
