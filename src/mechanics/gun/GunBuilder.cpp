#include "mechanics/gun/GunBuilder.h"

#include "core/StateSaveManager.h"
#include "mechanics/gun/Gun.h"
#include "platform/core/Errors.h"

namespace fs {

namespace {
std::vector<IGunPartBuild*> Builders(const std::vector<Ref<PartBuild>>& list) {
  std::vector<IGunPartBuild*> out;
  for (const auto& b : list)
    if (PartBuild* p = b.Get()) out.push_back(p);
  return out;
}
}  // namespace

std::vector<IGunPartBuild*> GunBuilder::PartBuilders() const { return Builders(allPartBuilds); }
std::vector<IGunPartBuild*> GunBuilder::InitialBuilders() const { return Builders(_initialBuilders); }

const IPartBuilderUIDetails& GunBuilder::GetUIDetailsForPartBuilder(const ItemablePartBuilder* partBuilder) const {
  static const ButtonAndPartBuild none;
  for (const auto& record : _buttonAndPartBuilders)
    if (partBuilder && record._partBuilder.Get() == partBuilder) return record;
  return none;
}

void GunBuilder::Init() {
  if (!gun) throw InvalidOperationException("Assign the gun before Initialized");
  if (_initialized) return;
  for (IGunPartBuild* b : PartBuilders()) {
    b->SetExtra(gun);
    if (auto* initializable = dynamic_cast<IInitializable<>*>(b)) initializable->Init();
  }
  _initialized = true;
}

bool GunBuilder::dirty() const {
  for (IGunPartBuild* b : PartBuilders())
    if (b->dirty()) return true;
  return false;
}

void GunBuilder::Save() {
  // A preview may be unpaid: what is written is what was committed.
  for (IGunPartBuild* b : PartBuilders())
    if (auto* itemable = dynamic_cast<ItemablePartBuilder*>(b);
        itemable && itemable->currentState() == ItemablePartBuilder::State::WaitingForCommit)
      itemable->RevertItem();
  for (IGunPartBuild* b : PartBuilders()) b->Save();
  StateSaveManager::NotifyStateChanged({}, {});
}

void GunBuilder::Revert() {
  for (IGunPartBuild* b : PartBuilders())
    if (b->dirty()) b->Revert();
}

}  // namespace fs
