/*
 * Finds objects by path and feeds pointer, wheel and finger input to the game as a player would
 * give it. Each gesture sets the input state through InputFeed and then steps the world, since the
 * game reacts to input while its frames run. Presses and releases therefore fall in separate
 * frames, and a gesture returns with its button or fingers up.
 */
#include "app/scenario/ScenarioGestures.h"

#include "app/scenario/ScenarioScript.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace fs::scenario {

// The part before the first slash names a root and the rest is looked up below it. If a root of
// that name lacks the rest, the search goes on to the next one, so same-named roots do not hide
// each other's children; among full matches the first in scene and root order wins.
SceneObject* FindObject(World& world, const std::string& path) {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (Scene* s : world.loadedScenes())
    for (auto& r : s->roots()) {
      if (r->name() != first) continue;
      if (slash == std::string::npos) return r.get();
      if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->sceneObject();
    }
  return nullptr;
}

SceneObject& RequireObject(World& world, const std::string& path) {
  SceneObject* o = FindObject(world, path);
  if (!o) throw ExpectationFailed("no object at '" + path + "'");
  return *o;
}

void Tap(World& world, const std::string& path, float frame) {
  SceneObject& o = RequireObject(world, path);
  if (!o.activeInHierarchy()) throw ExpectationFailed("'" + path + "' is inactive");
  auto* rect = o.GetComponent<RectTransform>();
  if (!rect) throw ExpectationFailed("'" + path + "' is not a widget");
  // Brings the layout up to date first, so the rectangle and the raycast below do not use old
  // positions.
  Canvas::ForceUpdateCanvases();
  Vector2 at = rect->screenRect().center();
  Graphic* hit = EventSystem::Raycast(at);
  bool inside = false;
  // Climbs from the graphic that was hit to its ancestors, so a hit on a label inside a button
  // counts as a hit on the button.
  for (SceneObject* h = hit ? &hit->sceneObject() : nullptr; h && !inside; h = h->parent()) inside = h == &o;
  if (!inside)
    throw ExpectationFailed("'" + path + "' cannot be tapped: " + (hit ? "'" + hit->sceneObject().path() + "' is over it" : "nothing there takes the pointer"));
  InputFeed::MouseMoved(at);
  InputFeed::MouseButton(0, true);
  world.StepFrames(1, frame);
  InputFeed::MouseButton(0, false);
  world.StepFrames(1, frame);
}

Vector2 ScreenPointOf(World& world, const std::string& path) {
  SceneObject& o = RequireObject(world, path);
  if (auto* rect = o.GetComponent<RectTransform>()) {
    Canvas::ForceUpdateCanvases();
    return rect->screenRect().center();
  }
  Camera* camera = Camera::main();
  if (!camera) throw ExpectationFailed("no main camera to find '" + path + "' on the screen");
  Vector3 s = camera->WorldToScreenPoint(o.transform().position());
  return {s.x, s.y};
}

void Drag(World& world, Vector2 from, Vector2 to, int steps, float frame, int button) {
  InputFeed::MouseMoved(from);
  InputFeed::MouseButton(button, true);
  world.StepFrames(1, frame);
  // Counts from 1 through steps, so the last move lands on the end point; 10 steps take 12 frames
  // with the press and the release. With 0 steps the pointer is pressed and released in place.
  for (int i = 1; i <= steps; ++i) {
    InputFeed::MouseMoved(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    world.StepFrames(1, frame);
  }
  InputFeed::MouseButton(button, false);
  world.StepFrames(1, frame);
}

void Wheel(World& world, Vector2 at, float notches, float frame) {
  InputFeed::MouseMoved(at);
  InputFeed::MouseWheel(notches);
  world.StepFrames(1, frame);
}

void Pinch(World& world, Vector2 center, float factor, int steps, float frame) {
  constexpr int kA = 1000, kB = 1001;  // ids no real finger uses
  auto place = [&](float spread, bool down) {
    InputFeed::Finger(kA, center - Vector2{spread / 2, 0}, down);
    InputFeed::Finger(kB, center + Vector2{spread / 2, 0}, down);
  };
  place(100, true);
  world.StepFrames(1, frame);
  for (int i = 1; i <= steps; ++i) {
    // The spread grows evenly from 100: with factor 2 and 10 steps it is 110 after the first step
    // and 200 after the last. Factor 0 ends with both fingers on the center.
    place(100 * (1 + (factor - 1) * static_cast<float>(i) / static_cast<float>(steps)), true);
    world.StepFrames(1, frame);
  }
  InputFeed::FingerUp(kA);
  InputFeed::FingerUp(kB);
  world.StepFrames(1, frame);
}

}  // namespace fs::scenario
