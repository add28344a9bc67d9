/*
 * Works the bolt through a full cycle with a scripted finger. LoadManually installs the finger on
 * the carrier, then Start chains four stages: turn the handle until it unlocks, draw, push home,
 * turn down. Each stage moves the finger a little per frame until the carrier reports the wanted
 * position, with a pause before the next. They share one ManualOperation, and finishing or
 * stalling gives touch back.
 */
#include "mechanics/gun/Sniper.h"

#include "mechanics/gun/ManualOperations.h"
#include "platform/core/Time.h"

namespace fs {

namespace {

// Finger speeds in metres per second at the handle, so a press of the button runs the cycle in
// about two seconds whatever the camera's distance.
constexpr float kTurnSpeed = 0.25f;     // the turning drag: 750 degrees per metre, a 90-degree lift in ~0.5 s
constexpr float kStrokeLengths = 2.0f;  // the draw, in strokes per second (the push at half that)

}  // namespace

void Sniper::AutoInteractionProviderForLoad::Start(Gun& gun, const std::shared_ptr<ManualOperation>& op,
                                                   std::function<void()> onFinished, float speed) {
  SniperBoltCarrier* c = carrier;
  // Read afresh each frame, because the handle moves and the pixels for a given distance depend on
  // where it is.
  auto at = [c] { return c->touchableGO() ? c->touchableGO()->transform().position() : c->transform().position(); };
  auto slide = [c] { return c->transform().TransformDirection(c->direction()); };
  auto turn = [c] { return c->handleRotateMoveDirection().normalized(); };
  auto stage = [&gun, op, c](std::function<bool()> arrived, std::function<void()> step, std::function<void()> next) {
    ManualSteps s;
    // One measure serves all the stages: sliding changes the first term and turning the second, so
    // the no-progress guard sees either.
    s.progress = [c] { return c->normalized() + c->normalizedOnHandleRotation() * 2; };
    s.arrived = std::move(arrived);
    s.step = std::move(step);
    s.onArrived = std::move(next);
    s.onGaveUp = [&gun, c] { ManualOperations::EndLoadingIfStill(gun, *c); };
    ManualOperations::Run(gun, op, std::move(s));
  };
  auto finish = [op, onFinished] {
    op->finger.Release();
    if (onFinished) onFinished();
  };
  // The stages are built last to first, because each lambda captures a copy of the one that
  // follows it.
  auto turnDown = [stage, op, c, at, turn, speed, finish] {
    stage([c] { return c->normalizedOnHandleRotation() <= 0; },
          [op, at, turn, speed] { ManualOperations::MoveWorld(op->finger, at(), -turn() * kTurnSpeed * speed * Time::deltaTime()); },
          finish);
  };
  auto push = [&gun, stage, op, c, at, slide, speed, turnDown] {
    stage([c] { return c->normalized() <= 0; },
          [op, c, at, slide, speed] {
            // At speed 1 the finger covers 2.0 * 0.5 = 1 stroke per second here, against 2 in the
            // draw.
            ManualOperations::MoveWorld(op->finger, at(), -slide() * c->length() * kStrokeLengths * 0.5f * speed * Time::deltaTime());
          },
          [&gun, op, turnDown] { ManualOperations::Wait(gun, op, 0.3f, turnDown); });
  };
  auto draw = [&gun, stage, op, c, at, slide, speed, push] {
    stage([c] { return c->normalized() > 0.97f; },
          [op, c, at, slide, speed] {
            ManualOperations::MoveWorld(op->finger, at(), slide() * c->length() * kStrokeLengths * speed * Time::deltaTime());
          },
          [&gun, op, push] { ManualOperations::Wait(gun, op, 0.4f, push); });
  };
  // One press lasts the whole cycle: the finger stays down through the pauses until finish, or the
  // guard on a stall, releases it.
  op->finger.Press(c->touchableGO());
  stage([c] { return c->handleLockState() == SniperBoltCarrier::HandleLockState::UNLOCKED; },
        [op, at, turn, speed] { ManualOperations::MoveWorld(op->finger, at(), turn() * kTurnSpeed * speed * Time::deltaTime()); },
        [&gun, op, draw] { ManualOperations::Wait(gun, op, 0.3f, draw); });
}

void Sniper::LoadManually() {
  SniperBoltCarrier* c = sniperBoltCarrier();
  if (!c) {
    GunWithMagazine::LoadManually();
    return;
  }
  auto op = std::make_shared<ManualOperation>();
  if (!ManualOperations::Take(*op, c)) return;
  // The script can be a local, since Start's lambdas copy the carrier pointer and keep nothing of
  // the script itself.
  AutoInteractionProviderForLoad script(*c);
  script.Start(*this, op, [this, op] { ManualOperations::GiveBack(*this, op); });
}

void Sniper::CheckData(std::vector<DataFault>& faults) const {
  GunWithMagazine::CheckData(faults);
  if (boltCarrier() && !sniperBoltCarrier())
    faults.push_back({"_boltCarrierDetails.boltCarrier", "a bolt-action rifle needs a SniperBoltCarrier"});
}

}  // namespace fs
