/*
 * Runs the one-time set-up of the part builders and registers the builder's configured lists and
 * its Init, Save and Revert operations.
 */
#include "soldier/SolderBuilder.h"

#include "platform/data/TypeRegistry.h"

namespace fs {

void SolderBuilder::Init() {
  if (_initialized) return;
  // Part builders that do not implement IInitializable are passed over.
  for (IGunPartBuild* b : PartBuilders())
    if (auto* initializable = dynamic_cast<IInitializable<>*>(b)) initializable->Init();
  _initialized = true;
}

FS_REGISTER_COMPONENT(SolderBuilder) {
  type.Field("allPartBuilds", &SolderBuilder::allPartBuilds)
      .Field("_buttonAndPartBuilders", &SolderBuilder::_buttonAndPartBuilders)
      .Field("_initialBuilders", &SolderBuilder::_initialBuilders);
  type.Operation("Init", &SolderBuilder::Init).Operation("Save", &SolderBuilder::Save).Operation("Revert", &SolderBuilder::Revert);
}

}  // namespace fs
