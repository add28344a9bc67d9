#include "core/InilizeHandler.h"

namespace fs {

void InilizeHandler::Awake() {
  if (initTime == InitMethod::ON_CREATE) Init();
}

void InilizeHandler::Start() {
  if (initTime == InitMethod::ON_FIRST_FRAME) Init();
}

void InilizeHandler::Init() {
  if (_initialized) return;
  StartRoutine(Run());
}

Routine InilizeHandler::Run() {
  co_await InitializeInOrder(initializables);
  _initialized = true;
}

}  // namespace fs
