/*
 * Build slots are listed and edited through a local soldier record that is fetched from
 * ResourceManager, changed and handed back to be saved, so the component keeps no state of its
 * own. Saving an outfit and loading a slot go through the scene's SoldierLevelManager instead, and
 * do nothing without one. SaveIntoSlot has to come before PersistSlot, because PersistSlot asks
 * the manager which slot is loaded.
 */
#include "soldier/SoldierSlots.h"

#include "activity/MyCamera.h"
#include "activity/slots/SlotPreview.h"
#include "core/GameManager.h"
#include "economy/BuildUtils.h"
#include "economy/ResourceManager.h"
#include "mechanics/gun/Gun.h"
#include "persistence/PrefManagerSim.h"
#include "persistence/SaveAndRestore.h"
#include "platform/core/Debug.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierLevelManager.h"

namespace fs {

std::string SoldierSlotOwner::PreviewTextureName(const std::string& soldierId, int slot) {
  return "rt/soldier-slot/" + soldierId + "/" + std::to_string(slot);
}

// Each build is copied into its own object, which the caller owns, because the local soldier is
// gone once this returns. Name and lock changes made to a copy go back through PersistSlot.
std::vector<std::unique_ptr<IBuildSave>> SoldierSlotOwner::SlotBuilds() const {
  std::vector<std::unique_ptr<IBuildSave>> out;
  const auto soldier = ResourceManager::GetSolider();
  for (const SoliderBuild& build : soldier.SoliderBuilds()) out.push_back(std::make_unique<SoliderBuild>(build));
  return out;
}

SlotPreview* SoldierSlotOwner::CreateSlotPreview(const IBuildSave& slot) {
  SoldierLevelManager* manager = SoldierLevelManager::Instance2();
  const SceneObject* tmpl = SoldierLevelManager::SoldierTemplate("SoldierSlotOwner");
  if (!tmpl || !manager) return nullptr;
  SceneObject& copy = Instantiate(*tmpl);
  copy.SetName(BuildUtils::GetSoliderName(manager->SoliderId(), slot.GetIndex()));
  // A preview shows the slot's outfit and never writes it, whatever notice comes.
  for (auto* saver : copy.GetComponentsInChildren<Database::SaveAndRestore>(true)) saver->SetReadOnly(true);
  if (Soldier* soldier = copy.GetComponent<Soldier>()) soldier->Init();
  // Previews stand in a row 20 units apart: slot 0 is at the origin and slot 3 is 60 units along
  // from it, so different slots do not overlap in position.
  const Vector3 at = PREVIEW_ORIGIN + Vector3::right() * (PREVIEW_SPACING * static_cast<float>(slot.GetIndex()));
  SlotPreview& preview = SlotPreview::Create(copy, PreviewTextureName(manager->SoliderId(), slot.GetIndex()), at, PREVIEW_SIZE);
  // Facing the preview's camera, not side on as a gun is shown.
  copy.transform().SetLocalRotation(Quaternion::Euler({0, 180, 0}));
  preview.Refresh();
  return &preview;
}

void SoldierSlotOwner::PersistSlot(const IBuildSave& record) {
  auto soldier = ResourceManager::GetSolider();
  std::vector<SoliderBuild> builds = soldier.SoliderBuilds();
  const int index = record.GetIndex();
  if (index < 0 || static_cast<size_t>(index) >= builds.size()) {
    Debug::LogError("SoldierSlotOwner: slot " + std::to_string(index) + " is not one of the soldier's");
    return;
  }
  // The index is the position in the list. Name and lock are taken from the record; the rest of
  // the stored build stays as it was.
  SoliderBuild& entry = builds[static_cast<size_t>(index)];
  entry.SetName(record.GetName());
  entry.SetLocked(record.GetLocked());
  soldier.SetSoliderBuilds(std::move(builds));
  // The loaded slot is the one the scene's soldier is in (a save has just moved him there).
  SoldierLevelManager* manager = SoldierLevelManager::Instance2();
  // Renaming slot 2 while the scene is in slot 0 therefore writes 0. Without a manager the
  // record's own index is written.
  PrefManagerSim::SetLoadedSoliderIndex(soldier.Id(), manager ? manager->LoadedSoliderDetails().solderLoadIndex : index);
  ResourceManager::SaveSoliderDetails(soldier);
}

void SoldierSlotOwner::SaveIntoSlot(const IBuildSave& slot) {
  SoldierLevelManager* manager = SoldierLevelManager::Instance2();
  if (!manager || !manager->GetSoldier()) return;
  // The move comes first, so that Save runs when the soldier already belongs to the new slot.
  manager->MoveSoldierToSlot(slot.GetIndex());
  manager->GetSoldier()->Save();
}

void SoldierSlotOwner::LoadSlot(const IBuildSave& slot) {
  SoldierLevelManager* manager = SoldierLevelManager::Instance2();
  if (!manager) return;
  const BuildSolderDetails& d = manager->LoadedSoliderDetails();
  StateSaves saves = manager->GetCurrentGameStateSaves();
  // Soldier and gun build are passed on unchanged and the slot is the new part. The saves are a
  // local, so the pointer is valid during this call and not after it.
  GameManager::LoadTheSolderBuild(d.solderId, slot.GetIndex(), d.gunId, d.gunLoadIndex, &saves);
}

FS_REGISTER_COMPONENT(SoldierSlotOwner) {}

}  // namespace fs
