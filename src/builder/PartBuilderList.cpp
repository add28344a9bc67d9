/*
 * Applies one operation to a whole list of part builders. Of turns the handles into raw pointers,
 * skipping dead ones, and the other functions take that result; the pointers do not track
 * destruction, so gather them afresh for each use.
 */
#include "builder/PartBuilderList.h"

#include "core/StateSaveManager.h"

namespace fs::PartBuilderList {

std::vector<IGunPartBuild*> Of(const std::vector<Ref<PartBuild>>& list) {
  std::vector<IGunPartBuild*> out;
  for (const auto& b : list)
    if (PartBuild* p = b.Get()) out.push_back(p);
  return out;
}

bool AnyDirty(const std::vector<IGunPartBuild*>& builders) {
  for (IGunPartBuild* b : builders)
    if (b->dirty()) return true;
  return false;
}

void SaveCommitted(const std::vector<IGunPartBuild*>& builders) {
  for (IGunPartBuild* b : builders)
    if (auto* itemable = dynamic_cast<ItemablePartBuilder*>(b);
        itemable && itemable->currentState() == ItemablePartBuilder::State::WaitingForCommit)
      itemable->RevertItem();
  // Saving needs its own pass: every preview has ended before the first builder writes.
  for (IGunPartBuild* b : builders) b->Save();
  StateSaveManager::NotifyStateChanged({}, {});
}

void RevertDirty(const std::vector<IGunPartBuild*>& builders) {
  for (IGunPartBuild* b : builders)
    if (b->dirty()) b->Revert();
}

const IPartBuilderUIDetails& UIDetailsFor(const std::vector<ButtonAndPartBuild>& records, const ItemablePartBuilder* partBuilder) {
  static const ButtonAndPartBuild none;
  // A null builder must not match a record whose own reference is empty.
  for (const auto& record : records)
    if (partBuilder && record._partBuilder.Get() == partBuilder) return record;
  return none;
}

}  // namespace fs::PartBuilderList
