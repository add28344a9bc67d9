// The Back key (Escape) between what is on screen. What answers the key itself — a question, a hint,
// a panel over the scene — counts itself while shown and notes the frame it answered the key in, so
// what lies under it leaves the key alone that frame, whichever of them runs first.
#pragma once

#include <cstdint>

#include "platform/core/Time.h"

namespace fs {

class BackKeyHolder {
 public:
  static BackKeyHolder& Questions() {  // pop-up questions, over everything
    static BackKeyHolder holder;
    return holder;
  }
  static BackKeyHolder& Panels() {  // hints and panels over a scene
    static BackKeyHolder holder;
    return holder;
  }

  // A question or a panel holds the key: a scene's own Back handling leaves it alone.
  static bool AnyHolds() { return Questions().Holds() || Panels().Holds(); }

  void Shown() { ++_shown; }
  void Hidden() { --_shown; }
  bool Holds() const { return _shown > 0 || _answeredFrame == Time::frameCount(); }
  // The key went down this frame (`keyDown`) and no tier above holds it: this tier answers it.
  bool Take(bool keyDown, const BackKeyHolder* above = nullptr) {
    if (!keyDown || (above && above->Holds())) return false;
    _answeredFrame = Time::frameCount();
    return true;
  }

 private:
  int _shown = 0;
  int64_t _answeredFrame = -1;
};

}  // namespace fs
