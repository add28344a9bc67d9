// The machinery of the button-driven operations, shared by the gun and the models with scripted
// sequences of their own: a scripted finger installed as a part's drag source, per-frame steps
// toward where the finger wants the part, and the no-progress guard: a step that moves nothing for
// Gun::kManualGiveUpSeconds (real time) lets go, gives touch back and ends the operation.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "mechanics/ScriptedDragSource.h"
#include "mechanics/gun/Gun.h"
#include "motion/TransformRoutine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace fs {

struct Gun::ManualOperation {
  ScriptedDragSource finger;
  IInteractable* part = nullptr;
  Ref<TransformRoutine> host;
  float lastProgress = NAN;
  float stalledFor = 0;
  bool gaveUp = false;
  EventToken token;  // the one-off subscription that ends the operation
};

// How one stage of an operation drives its part.
struct ManualSteps {
  std::function<float()> progress;   // any measure that changes while the part moves
  std::function<bool()> arrived;     // the part is where the finger wanted it
  std::function<void()> step;        // one frame of finger movement
  std::function<void()> onArrived;   // after the last step
  std::function<void()> onGaveUp;    // after the finger let go on a stall
};

struct ManualOperations {
  // Installs the finger on the part; false when the player holds the part (their touch stays in control).
  static bool Take(Gun::ManualOperation& op, IInteractable* part) {
    if (!part || part->isInInteraction()) return false;
    op.part = part;
    part->SetInteractionProvider(&op.finger);
    return part->interactionProvider() == &op.finger;
  }
  static void GiveBack(Gun& gun, const std::shared_ptr<Gun::ManualOperation>& op) {
    if (op->part && op->part->interactionProvider() == &op->finger) op->part->SetInteractionProvider(gun.touchSource());
    if (TransformRoutine* h = op->host.Get()) h->StopRoutineManually();
    std::erase(*gun._manual, op);
  }
  // Keeps the operation alive until GiveBack (once; later stages of one operation call this again).
  static void Keep(Gun& gun, const std::shared_ptr<Gun::ManualOperation>& op) {
    if (std::find(gun._manual->begin(), gun._manual->end(), op) == gun._manual->end()) gun._manual->push_back(op);
  }
  // One stage: steps every frame until the part arrives, or lets go when it stops making progress.
  static void Run(Gun& gun, const std::shared_ptr<Gun::ManualOperation>& op, ManualSteps steps) {
    Keep(gun, op);
    op->lastProgress = NAN;
    op->stalledFor = 0;
    op->gaveUp = false;
    TransformRoutine& host = TransformRoutine::Create(&gun.sceneObject(), true);
    op->host = &host;
    std::weak_ptr<Gun::ManualOperation> weak = op;
    auto shared = std::make_shared<ManualSteps>(std::move(steps));
    host.CallRoutineForEveryFrame(
        [weak, shared] {
          auto o = weak.lock();
          if (!o) return true;
          if (shared->arrived()) return true;
          float p = shared->progress();
          if (std::isnan(o->lastProgress) || std::fabs(p - o->lastProgress) > 1e-5f) {
            o->lastProgress = p;
            o->stalledFor = 0;
          } else {
            o->stalledFor += Time::unscaledDeltaTime();
          }
          o->gaveUp = o->stalledFor >= Gun::kManualGiveUpSeconds;
          return o->gaveUp;
        },
        [shared] { shared->step(); },
        [&gun, weak, shared] {
          auto o = weak.lock();
          if (!o) return;
          o->host = nullptr;
          if (o->gaveUp) {
            o->finger.Release();
            gun.Trace("manual", "gave up");
            if (shared->onGaveUp) shared->onGaveUp();
            GiveBack(gun, o);
          } else if (shared->onArrived) {
            shared->onArrived();
          }
        });
  }
  // A pause between stages, in scaled time; stopped with the operation.
  static void Wait(Gun& gun, const std::shared_ptr<Gun::ManualOperation>& op, float seconds, std::function<void()> then) {
    Keep(gun, op);
    TransformRoutine& host = TransformRoutine::Create(&gun.sceneObject(), true);
    op->host = &host;
    std::weak_ptr<Gun::ManualOperation> weak = op;
    host.Delay(seconds, [weak, then = std::move(then)] {
      auto o = weak.lock();
      if (!o) return;
      o->host = nullptr;
      then();
    });
  }
  // A bolt that never moved reports no move end: the gun's mode would wait in LOADING for ever.
  static void EndLoadingIfStill(Gun& gun, const BoltCarrier& carrier) {
    if (gun._currentMode == Gun::Mode::LOADING && carrier.currentState() == BoltCarrier::State::NONE)
      gun.SetCurrentMode(Gun::Mode::NONE);
  }
  // Pixels that move `at` by a world displacement on the main camera's screen.
  static void MoveWorld(ScriptedDragSource& finger, Vector3 at, Vector3 worldDelta) {
    finger.MoveBy(ScriptedDragSource::PixelsFor(at, worldDelta));
  }
  static Vector2 Screen(Vector3 world) {
    Camera* c = Camera::main();
    if (!c) return {};
    Vector3 s = c->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
};

}  // namespace fs
