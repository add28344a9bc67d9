// The button-driven operations: a scripted finger takes the part's drag source and works the part as
// a touch would, so the part, the gun's modes and every event behave as under a real finger. Moves
// are world displacements seen through the main camera, so the finger pulls from any side of the
// gun. An operation that makes no progress for a few seconds lets go and gives touch back.
#include <cmath>

#include "mechanics/gun/GunWithMagazine.h"
#include "mechanics/gun/ITaskCompleted.h"
#include "mechanics/gun/ManualOperations.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"

namespace fs {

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
    ManualOperations::EndLoadingIfStill(*this, *c);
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
