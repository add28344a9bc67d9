// ShowTutorialIfHaveLock: a hint about the fire-mode selector. It applies only while the selector
// can be worked, so on activation it withdraws (unmarked, to come back later) when the gun has no
// selector or is busy.
#pragma once

#include "activity/TutorialHints.h"

namespace fs {

class ShowTutorialIfHaveLock : public HighlightTutorial {
  FS_COMPONENT(ShowTutorialIfHaveLock)

 protected:
  void OnEnable() override;
};

}  // namespace fs
