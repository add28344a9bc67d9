// Configured fields and operations of the application core's components, for scene and template data.
#include "core/InilizeHandler.h"
#include "core/LateCall.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

FS_REGISTER_COMPONENT(InilizeHandler) {
  using M = InilizeHandler::InitMethod;
  type.Enum<M>({{"ON_CREATE", M::ON_CREATE}, {"ON_FIRST_FRAME", M::ON_FIRST_FRAME}, {"CUSTOM", M::CUSTOM}});
  type.Field("initTime", &InilizeHandler::initTime).Field("initializables", &InilizeHandler::initializables);
  type.Operation("Init", &InilizeHandler::Init);
}

FS_REGISTER_COMPONENT(LateCall) { type.Field("isMineSceneObject", &LateCall::isMineSceneObject); }

}  // namespace fs
