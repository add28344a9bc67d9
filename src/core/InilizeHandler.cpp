/*
 * Runs one ordered initialisation of the configured list, started from Awake, Start or an outside
 * Init call depending on initTime. Under CUSTOM neither callback starts it.
 */
#include "core/InilizeHandler.h"

#include "platform/data/TypeRegistry.h"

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
  // Set only after the last entry reports ready, so an enclosing handler waits for the whole list.
  _initialized = true;
}

FS_REGISTER_COMPONENT(InilizeHandler) {
  using M = InilizeHandler::InitMethod;
  type.Enum<M>({{"ON_CREATE", M::ON_CREATE}, {"ON_FIRST_FRAME", M::ON_FIRST_FRAME}, {"CUSTOM", M::CUSTOM}});
  type.Field("initTime", &InilizeHandler::initTime).Field("initializables", &InilizeHandler::initializables);
  type.Operation("Init", &InilizeHandler::Init);
}

}  // namespace fs
