// ScriptedDragSource: a drag source driven by code instead of a finger: tests, benchmarks and button
// operations press on a part, move by pixels (or by a world displacement seen through the camera)
// and let go. It also plays the pointer, which the detectors read during a drag.
#pragma once

#include "motion/Interaction.h"
#include "motion/InteractionDetector.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace fs {

class ScriptedDragSource final : public IInteractionProvider, public IMousePointerProvider {
 public:
  Vector2 pointer{400, 300};
  Vector2 mousePosition() const override { return pointer; }

  // Makes the platform pointer read this source's pointer (until another source is installed).
  void InstallAsPointer() {
    SetPlatformPointerSource([alive = providerLifetime.watch(), this] { return alive.expired() ? Vector2{} : pointer; });
  }

  void Press(SceneObject* on) { OnDragStart.Invoke(on); }
  void Press(SceneObject* on, Vector2 at) {
    pointer = at;
    OnDragStart.Invoke(on);
  }
  void MoveBy(Vector2 pixels) {
    pointer += pixels;
    OnDrag.Invoke(pixels);
  }
  // The pixels that move a point at `at` by `worldDelta` on the main camera's screen.
  static Vector2 PixelsFor(Vector3 at, Vector3 worldDelta) {
    Camera* camera = Camera::main();
    if (!camera) return {};
    Vector3 a = camera->WorldToScreenPoint(at), b = camera->WorldToScreenPoint(at + worldDelta);
    return {b.x - a.x, b.y - a.y};
  }
  void MoveWorld(const Transform& part, Vector3 worldDelta) { MoveBy(PixelsFor(part.position(), worldDelta)); }
  void Release() { OnDragEnd.Invoke({0, 0}); }
  void Tap(SceneObject* on) {
    Press(on);
    Release();
  }
};

}  // namespace fs
