/*
 * Turns the configured part lists into builder interfaces through PartBuilderList, and
 * initialises, saves and reverts the builders in allPartBuilds; initialising needs the owning gun
 * assigned first.
 */
#include "mechanics/gun/GunBuilder.h"

#include "mechanics/gun/Gun.h"
#include "platform/core/Errors.h"

namespace fs {

std::vector<IGunPartBuild*> GunBuilder::PartBuilders() const { return PartBuilderList::Of(allPartBuilds); }
std::vector<IGunPartBuild*> GunBuilder::InitialBuilders() const { return PartBuilderList::Of(_initialBuilders); }

const IPartBuilderUIDetails& GunBuilder::GetUIDetailsForPartBuilder(const ItemablePartBuilder* partBuilder) const {
  return PartBuilderList::UIDetailsFor(_buttonAndPartBuilders, partBuilder);
}

void GunBuilder::Init() {
  // Tested before the early return, so a call without a gun throws even after an earlier Init
  // succeeded.
  if (!gun) throw InvalidOperationException("Assign the gun before Initialized");
  if (_initialized) return;
  for (IGunPartBuild* b : PartBuilders()) {
    b->SetExtra(gun);
    if (auto* initializable = dynamic_cast<IInitializable<>*>(b)) initializable->Init();
  }
  // Set last: if a builder throws, the next call starts again from the first builder.
  _initialized = true;
}

bool GunBuilder::dirty() const { return PartBuilderList::AnyDirty(PartBuilders()); }
void GunBuilder::Save() { PartBuilderList::SaveCommitted(PartBuilders()); }
void GunBuilder::Revert() { PartBuilderList::RevertDirty(PartBuilders()); }

}  // namespace fs
