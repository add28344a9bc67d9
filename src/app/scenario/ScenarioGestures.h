// What a scenario's fingers do: taps on widgets, drags and pinches, each over whole frames.
#pragma once

#include <string>

#include "platform/core/Vector.h"

namespace fs {
class World;
class SceneObject;
}  // namespace fs

namespace fs::scenario {

// Inactive objects too, in every loaded scene (the persistent one included).
SceneObject* FindObject(World& world, const std::string& path);
SceneObject& RequireObject(World& world, const std::string& path);  // ExpectationFailed when absent

// Presses and releases the left button on the middle of a widget, as a player's tap, after checking
// that the widget is what the pointer would hit there.
void Tap(World& world, const std::string& path, float frame);
// Where an object is on the screen: a widget's middle, or a world object through the main camera.
Vector2 ScreenPointOf(World& world, const std::string& path);
// The mouse (the first finger) pressed at `from`, moved to `to` over `steps` frames, released there;
// `button` 1 drags with the right button instead.
void Drag(World& world, Vector2 from, Vector2 to, int steps, float frame, int button = 0);
// The pointer moved to `at` and the wheel turned by `notches` (positive: up) for one frame.
void Wheel(World& world, Vector2 at, float notches, float frame);
// Two fingers about `center`, 100 px apart, spreading to 100 * factor px over `steps` frames.
void Pinch(World& world, Vector2 center, float factor, int steps, float frame);

}  // namespace fs::scenario
