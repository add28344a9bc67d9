// The tail of an animated hide: the panel stays on until its animation has had its time, then it is
// switched off and every caller that asked for that hide meanwhile hears of it. A show, or the
// panel switched off from outside, ends it at once, so no caller waits for ever.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace fs {

class PendingHide {
 public:
  PendingHide() = default;
  PendingHide(const PendingHide&) = delete;  // a copied panel starts with no hide of its own
  PendingHide& operator=(const PendingHide&) = delete;

  bool running() const { return static_cast<bool>(_routine); }

  // After `seconds` of game time `switchOff` runs, then `onFinished`. The owner's routines carry it.
  void Start(Component& owner, float seconds, std::function<void()> switchOff, std::function<void()> onFinished) {
    _switchOff = std::move(switchOff);
    _done = std::move(onFinished);
    _routine = owner.StartRoutine(Wait(owner, seconds));
  }

  // A caller asking for the hide already on its way is told when it ends, after the earlier ones.
  void Join(std::function<void()> onFinished) {
    _done = [earlier = std::move(_done), later = std::move(onFinished)] {
      if (earlier) earlier();
      if (later) later();
    };
  }

  // Ends a running hide now; nothing when none runs.
  void Finish(Component& owner) {
    if (!_routine) return;
    owner.StopRoutine(_routine);
    _routine = {};
    auto switchOff = std::move(_switchOff);
    auto done = std::move(_done);
    _switchOff = {};
    _done = {};
    if (switchOff) switchOff();
    if (done) done();
  }

 private:
  Routine Wait(Component& owner, float seconds) {
    co_await WaitSeconds{seconds};
    Finish(owner);
  }

  RoutineHandle _routine;
  std::function<void()> _switchOff;
  std::function<void()> _done;
};

}  // namespace fs
