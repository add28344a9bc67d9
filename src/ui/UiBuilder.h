// Building interface trees in code: the game's palette and the few pieces every pop-up is made of
// (anchored children, labels, a dimmed modal window, a row of buttons).
#pragma once

#include <memory>

#include "platform/core/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace fs::UiBuilder {

namespace Palette {
inline constexpr Color Backdrop{0.02f, 0.03f, 0.05f, 0.6f};
inline constexpr Color Window{0.13f, 0.15f, 0.19f, 1};
inline constexpr Color Title{1.0f, 0.82f, 0.29f, 1};
inline constexpr Color Text{0.93f, 0.94f, 0.96f, 1};
inline constexpr Color Positive{0.20f, 0.66f, 0.33f, 1};
inline constexpr Color Negative{0.75f, 0.26f, 0.24f, 1};
inline constexpr Color Neutral{0.24f, 0.49f, 0.85f, 1};
}  // namespace Palette

// A child with its own rectangle.
SceneObject& Child(SceneObject& parent, const char* name);
// Sets the rectangle's anchors, anchored position and size delta.
RectTransform& Place(SceneObject& o, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size);
// A centred, non-blocking label.
Label& AddLabel(SceneObject& o, float size, Color color, const char* text = "");
// Stretches `root` over the screen with a dimmed backdrop that takes presses, and adds a rounded
// window of `size` in its middle; returns the window.
SceneObject& ModalWindow(SceneObject& root, Vector2 size);
// A row along the window's bottom; its buttons share it evenly.
SceneObject& ButtonRow(SceneObject& window);

// A modal pop-up template named `rootName`: the backdrop and window of ModalWindow, a header label
// named `headerName` along the window's top, a message label in its middle and a button row at its
// foot. The caller adds the pop-up's component and buttons.
struct ModalParts {
  std::unique_ptr<SceneObject> root;
  SceneObject& window;
  Label& header;
  Label& message;
  SceneObject& buttons;
};
ModalParts ModalPopUp(const char* rootName, Vector2 size, const char* headerName);
Button& AddButton(SceneObject& row, const char* name, Color color, const char* title);
// Makes `o` a button: a rounded background in `color`, a Button on it and a centred title label
// (handed back through `titleLabel` when asked).
Button& MakeButton(SceneObject& o, Color color, float cornerRadius, float fontSize, const char* title,
                   Label** titleLabel = nullptr);

}  // namespace fs::UiBuilder
