// The widgets on the live platform: their input read from the input state, and the canvases'
// draw list painted with a Painter2D.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/DrawList.h"
#include "platform/ui/UiInput.h"

namespace fs {

class Painter2D;
class Texture2D;
struct Sprite;

// Reads the mouse (or, without one, the first touch), the wheel, Back and typed text from Input.
class PlatformUiInput final : public IUiInput {
 public:
  bool pointerPresent() const override;
  Vector2 pointerPosition() const override;
  bool pointerHeld() const override;
  bool pointerPressedThisFrame() const override;
  bool pointerReleasedThisFrame() const override;
  Vector2 scrollDelta() const override;
  bool backPressedThisFrame() const override;
  std::string typedText() const override;
  std::vector<UiKey> keysPressed() const override;
};

// Finds the images the draw commands name; a name it does not know is painted as a plain tinted box.
struct UiResources {
  std::function<const Sprite*(const std::string& name)> sprite;
  std::function<std::shared_ptr<Texture2D>(const std::string& name)> texture;
};

void PaintUi(Painter2D& painter, const std::vector<UiDrawCommand>& commands, const UiResources& resources);

}  // namespace fs
