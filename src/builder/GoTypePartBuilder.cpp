/*
 * Fits one variant of a part by switching scene objects on and off. Init fixes the ids of the
 * configured variants, then the base class wraps them through GetInitialBuildItems and tracks the
 * shown one. The base calls the hooks below when an item is selected, reverted or removed; locks
 * are read and written through GlobalHandler.
 */
#include "builder/GoTypePartBuilder.h"

#include "economy/GlobalHandler.h"
#include "platform/core/SceneObject.h"

namespace fs {

bool GoTypePartBuilder::BuildItemGOTypeDecorator::Locked() const { return GlobalHandler::IsItemLocked(*_buildItemGoType); }
void GoTypePartBuilder::BuildItemGOTypeDecorator::SetLocked(bool locked) {
  GlobalHandler::SetItemLocked(*_buildItemGoType, locked);
}

void GoTypePartBuilder::Init() {
  if (Initialized()) return;
  // Ids are fixed before anything can ask for them.
  for (auto& item : _buildItemGoTypes) item.Init();
  ItemablePartBuilder::Init();
}

void GoTypePartBuilder::CheckData(std::vector<DataFault>& faults) const {
  CheckBuildItems(_buildItemGoTypes, "_buildItemGoTypes", "_partGO", [](const BuildItemGoType& i) { return i.PartGO() != nullptr; },
                  faults);
}

std::vector<std::shared_ptr<ItemablePartBuilder::IUnLockableBuildItem>> GoTypePartBuilder::GetInitialBuildItems() {
  std::vector<std::shared_ptr<IUnLockableBuildItem>> out;
  // Each decorator holds a raw pointer into _buildItemGoTypes, so that vector must not be resized
  // or replaced afterwards.
  for (auto& item : _buildItemGoTypes) out.push_back(std::make_shared<BuildItemGOTypeDecorator>(&item));
  return out;
}

namespace {
void SetPartActive(IBuildItem* item, bool active) {
  if (auto* go = dynamic_cast<IBuildItemGoType*>(item))
    if (SceneObject* part = go->PartGO()) part->SetActive(active);
}
}  // namespace

void GoTypePartBuilder::OnItemSelected(IBuildItem* previous, IBuildItem* current) {
  SetPartActive(previous, false);
  SetPartActive(current, true);
}

void GoTypePartBuilder::OnItemReverted(IBuildItem* committed, IBuildItem* shown) {
  // Off before on: with no preview pending both arguments are the same item, and its object must
  // end up active.
  SetPartActive(shown, false);
  SetPartActive(committed, true);
}

void GoTypePartBuilder::OnRemovedSelection(IBuildItem* item) { SetPartActive(item, false); }

}  // namespace fs
