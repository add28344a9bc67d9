// The button-driven operations: a scripted finger takes the part's drag source and works the part as
// a touch would, so the part, the gun's modes and every event behave as under a real finger. Moves
// are world displacements seen through the main camera, so the finger pulls from any side of the
// gun. An operation that makes no progress for a few seconds lets go and gives touch back.
#include <cmath>

#include "mechanics/ScriptedDragSource.h"
#include "mechanics/gun/GunWithMagazine.h"
#include "mechanics/gun/ITaskCompleted.h"
#include "motion/TransformRoutine.h"
#include "platform/core/Mathf.h"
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

// How one operation drives its part.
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
  static void Run(Gun& gun, const std::shared_ptr<Gun::ManualOperation>& op, ManualSteps steps) {
    gun._manual->push_back(op);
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

void Gun::FireManually(ITaskCompleted* task) {
  TriggerHolder* t = _triggerHolder.Get();
  auto op = std::make_shared<ManualOperation>();
  if (!ManualOperations::Take(*op, t)) return;
  auto released = std::make_shared<bool>(false);
  auto release = [this, op, released] {
    if (*released) return;
    *released = true;
    op->finger.Release();  // the trigger springs back
  };
  // Back to the touch recogniser once the trigger is at rest again.
  op->token = t->OnTriggerReturned.Add([this, op, t] {
    t->OnTriggerReturned.Remove(op->token);
    if (t->Rotate()) t->SetMousePointerProvider(nullptr);
    ManualOperations::GiveBack(*this, op);
  });
  if (task) {
    auto token = std::make_shared<EventToken>();
    *token = task->OnComplete.Add([task, token, release](ITaskCompleted*) {
      task->OnComplete.Remove(*token);
      release();
    });
  }
  auto sign = std::make_shared<float>(1.0f);
  auto last = std::make_shared<float>(t->NormalizedTrigger());
  ManualSteps steps;
  steps.progress = [t] { return t->NormalizedTrigger(); };
  steps.arrived = [t] { return t->TriggerActivated(); };
  if (t->Rotate()) {
    // The finger circles the pivot 100 px out; turning the wrong way (the gun seen from its other
    // side) moves nothing, so it turns back.
    t->SetMousePointerProvider(&op->finger);
    op->finger.pointer = ManualOperations::Screen(t->triggerPivot()) + Vector2{0, -100};
    steps.step = [t, op, sign, last] {
      float n = t->NormalizedTrigger();
      if (n <= *last && n < 1) *sign = -*sign;
      *last = n;
      Vector2 c = ManualOperations::Screen(t->triggerPivot());
      Vector2 r = op->finger.pointer - c;
      float a = *sign * 3 * 30 * Time::deltaTime() * Mathf::Deg2Rad;
      Vector2 turned = c + Vector2{r.x * std::cos(a) - r.y * std::sin(a), r.x * std::sin(a) + r.y * std::cos(a)};
      op->finger.MoveBy(turned - op->finger.pointer);
    };
  } else {
    steps.step = [t, op] {
      Vector3 at = t->triggerTransform ? t->triggerTransform->position() : t->transform().position();
      ManualOperations::MoveWorld(op->finger, at, t->MoveDirection().normalized() * 0.05f * Time::deltaTime() * 6);
    };
  }
  // Without a task to end it, one pull: let go as soon as it fired.
  steps.onArrived = [task, release] {
    if (!task) release();
  };
  steps.onGaveUp = [t, op] {
    t->OnTriggerReturned.Remove(op->token);
    if (t->Rotate()) t->SetMousePointerProvider(nullptr);
  };
  op->finger.Press(t->touchableGO.Get());
  ManualOperations::Run(*this, op, std::move(steps));
}

void Gun::LoadManually() {
  BoltCarrier* c = boltCarrier();
  auto op = std::make_shared<ManualOperation>();
  if (!ManualOperations::Take(*op, c)) return;
  op->token = c->OnBoltMoveEnd.Add([this, op, c] {
    c->OnBoltMoveEnd.Remove(op->token);
    ManualOperations::GiveBack(*this, op);
  });
  ManualSteps steps;
  steps.progress = [c] { return c->normalized(); };
  // Past 0.95, or as far as the live limit lets it go.
  steps.arrived = [c] {
    return c->normalized() > 0.95f || (c->normalized() > 0.5f && (c->handlePosition() - c->currentMaxPosition()).sqrMagnitude() < 1e-8f);
  };
  steps.step = [c, op] {
    Vector3 at = c->touchableGO() ? c->touchableGO()->transform().position() : c->transform().position();
    ManualOperations::MoveWorld(op->finger, at, c->transform().TransformDirection(c->direction()) * c->length() * 4 * Time::deltaTime());
  };
  steps.onArrived = [op] { op->finger.Release(); };  // the bolt returns by itself and chambers
  steps.onGaveUp = [this, c, op] {
    c->OnBoltMoveEnd.Remove(op->token);
    // A bolt that never moved reports no move end: the mode would wait for ever.
    if (_currentMode == Mode::LOADING && c->currentState() == BoltCarrier::State::NONE) SetCurrentMode(Mode::NONE);
  };
  op->finger.Press(c->touchableGO());
  ManualOperations::Run(*this, op, std::move(steps));
}

void Gun::SwitchFireModeManually() {
  SafetySwitch* s = _safetySwitchDetails.safetySwitch.Get();
  if (!s) return;
  auto op = std::make_shared<ManualOperation>();
  if (!ManualOperations::Take(*op, s)) return;
  op->finger.Tap(s->_touchableGO.Get());
  s->SetInteractionProvider(touchSource());
}

void GunWithMagazine::ReloadManually() {
  MagazineHolder* m = magazineHolder();
  auto op = std::make_shared<ManualOperation>();
  if (!m || !m->magazineHandle || !ManualOperations::Take(*op, m)) return;
  op->token = OnReloadFinished.Add([this, op] {
    OnReloadFinished.Remove(op->token);
    ManualOperations::GiveBack(*this, op);
  });
  ManualSteps steps;
  steps.progress = [m] { return m->magazineHandle->position().x + m->magazineHandle->position().y * 3 + m->magazineHandle->position().z * 7; };
  steps.arrived = [m] { return m->ableToDropMagazine(); };
  steps.step = [m, op] { ManualOperations::MoveWorld(op->finger, m->magazineHandle->position(), m->MoveDirection() * 0.4f * Time::deltaTime()); };
  steps.onArrived = [op] { op->finger.Release(); };  // past the leave point: it drops and the reload follows
  steps.onGaveUp = [this, op] { OnReloadFinished.Remove(op->token); };
  op->finger.Press(m->_touchableGO.Get());
  ManualOperations::Run(*this, op, std::move(steps));
}

}  // namespace fs
