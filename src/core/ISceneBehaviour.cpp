/*
 * Runs the set-up as one routine, with SetUp marking the object initialized only after the later
 * list is ready.
 */
#include "core/ISceneBehaviour.h"

namespace fs {

void ISceneBehaviour::Init() { StartRoutine(SetUp()); }

Routine ISceneBehaviour::InitMe() { co_return; }

Routine ISceneBehaviour::SetUp() {
  co_await InitializeInOrder(_earlierInitializables);
  co_await InitMe();
  co_await InitializeInOrder(_laterInitializables);
  _initialized = true;
}

}  // namespace fs
