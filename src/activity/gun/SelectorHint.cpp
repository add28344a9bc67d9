/*
 * Lets the base hint activate first, then withdraws it when the manager has no gun or its gun
 * cannot switch; without a manager the hint stays.
 */
#include "activity/gun/SelectorHint.h"

#include "activity/gun/LevelManagerSim.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

void ShowTutorialIfHaveLock::OnEnable() {
  HighlightTutorial::OnEnable();
  LevelManagerSim* manager = LevelManagerSim::Instance();
  Gun* gun = manager ? manager->gun() : nullptr;
  if (manager && (!gun || !gun->CanSwitch())) Withdraw();
}

FS_REGISTER_COMPONENT(ShowTutorialIfHaveLock) {
  type.Field("_name", &ShowTutorialIfHaveLock::_name);
  type.Operation("MarkAsShown", &ShowTutorialIfHaveLock::MarkAsShown);
}

}  // namespace fs
