/*
 * Connects the slot panel and its tiles to the scene's slot owner, and supplies the owner for the
 * gun scene. The panel and tile methods here hold no slot data: they look the owner up when called
 * and hand it the slot record. The gun owner takes the gun's id from the level manager and works
 * on the build list of the catalogue gun with that id. A record's index ties the steps together,
 * since it picks the list entry, the preview's name, texture and place, and the slot the live gun
 * moves to.
 */
#include "activity/slots/GunSlots.h"

#include "mechanics/gun/CatalogueGun.h"
#include "activity/gun/LevelManagerSim.h"
#include "activity/slots/SlotPreview.h"
#include "core/GameManager.h"
#include "economy/AnalyticManager.h"
#include "economy/BuildUtils.h"
#include "economy/ResourceManager.h"
#include "mechanics/gun/Gun.h"
#include "persistence/PrefManagerSim.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"

namespace fs {

// ---- panel and tile: the scene's slot owner answers ----

namespace {
// A missing owner is logged here, so the callers only test for null and fall back to an empty
// list, a null preview or doing nothing.
Build::ISlotOwner* Owner() {
  Build::ISlotOwner* owner = Build::SceneSlotOwner();
  if (!owner) Debug::LogError("The build slots need a slot owner on the scene's conductor");
  return owner;
}
}  // namespace

std::vector<std::unique_ptr<IBuildSave>> LoadSavePanel::Builds() const {
  Build::ISlotOwner* owner = Owner();
  return owner ? owner->SlotBuilds() : std::vector<std::unique_ptr<IBuildSave>>{};
}

SlotPreview* LoadSavePanel::CreateFollower(const IBuildSave& slot) {
  Build::ISlotOwner* owner = Owner();
  return owner ? owner->CreateSlotPreview(slot) : nullptr;
}

void LoadSavePanel::OnSaveBuildClickSave(Build::SaveBuildTileUI* tile) {
  // A null tile skips the owner lookup altogether, so it does not log a missing owner.
  if (Build::ISlotOwner* owner = tile ? Owner() : nullptr) owner->PersistSlot(tile->Record());
}

void SaveBuildTileUI::OnSave() {
  if (Build::ISlotOwner* owner = Owner()) owner->SaveIntoSlot(Record());
}

void SaveBuildTileUI::Load() {
  if (Build::ISlotOwner* owner = Owner()) owner->LoadSlot(Record());
}

// ---- the gun scene's slots ----

std::string GunSlotOwner::GunId() const {
  LevelManagerSim* manager = LevelManagerSim::Instance();
  return manager ? manager->gunId() : std::string();
}

std::string GunSlotOwner::PreviewTextureName(const std::string& gunId, int slot) {
  // Gun "abc" and slot 2 give "rt/slot/abc/2"; the index keeps the pictures of one gun's slots in
  // separate textures.
  return "rt/slot/" + gunId + "/" + std::to_string(slot);
}

std::vector<std::unique_ptr<IBuildSave>> GunSlotOwner::SlotBuilds() const {
  std::vector<std::unique_ptr<IBuildSave>> out;
  auto gun = ResourceManager::GetGunForId(GunId());
  if (!gun) {
    Debug::LogError("GunSlotOwner: no catalogue gun has the id '" + GunId() + "'");
    return out;
  }
  // The caller owns these copies. Changing one leaves the gun's own list alone until the record
  // goes through PersistSlot.
  for (const GunBuild& build : gun->gunBuilds()) out.push_back(std::make_unique<GunBuild>(build));
  return out;
}

SlotPreview* GunSlotOwner::CreateSlotPreview(const IBuildSave& slot) {
  Gun* gun = InstantiateCatalogueGun(GunId(), BuildUtils::GetGunName(GunId(), slot.GetIndex()), nullptr, "GunSlotOwner", true);
  if (!gun) return nullptr;
  gun->Init();
  // Slot 3 stands 3 * 20 = 60 units along right() from the origin at (0, -200, 0).
  const Vector3 at = PREVIEW_ORIGIN + Vector3::right() * (PREVIEW_SPACING * static_cast<float>(slot.GetIndex()));
  return &SlotPreview::Create(gun->sceneObject(), PreviewTextureName(GunId(), slot.GetIndex()), at, PREVIEW_SIZE);
}

void GunSlotOwner::PersistSlot(const IBuildSave& record) {
  auto gun = ResourceManager::GetGunForId(GunId());
  if (!gun) return;
  std::vector<GunBuild> builds = gun->gunBuilds();
  const int index = record.GetIndex();
  // With four builds the valid indexes are 0 to 3. The check runs before anything is changed, so a
  // bad record leaves the gun and the preferences as they were.
  if (index < 0 || static_cast<size_t>(index) >= builds.size()) {
    Debug::LogError("GunSlotOwner: slot " + std::to_string(index) + " is not one of the gun's");
    return;
  }
  GunBuild& entry = builds[static_cast<size_t>(index)];
  // Only these four values come from the record; whatever else the entry holds is kept.
  entry.SetObjectId(record.GetObjectId());
  entry.SetIndex(index);
  entry.SetName(record.GetName());
  entry.SetLocked(record.GetLocked());
  gun->SetGunBuilds(std::move(builds));
  // The loaded slot is the one the live gun is in: a save has just moved it to this slot, while a
  // delete or an unlock of another slot leaves the gun (and what the selection shows) where it is.
  LevelManagerSim* manager = LevelManagerSim::Instance();
  PrefManagerSim::SetLoadedGunIndex(record.GetObjectId(), manager ? manager->gunSlot() : index);
  // Saved last, after SetGunBuilds has put the edited copy back, or the old list would be written.
  ResourceManager::SaveGunDetails(*gun);
}

void GunSlotOwner::SaveIntoSlot(const IBuildSave& slot) {
  LevelManagerSim* manager = LevelManagerSim::Instance();
  if (!manager || !manager->gun()) return;
  // Save is given no slot, so the gun has to be in the chosen one before it runs.
  manager->MoveGunToSlot(slot.GetIndex());
  manager->gun()->Save();
}

void GunSlotOwner::LoadSlot(const IBuildSave& slot) {
  const std::string id = slot.GetObjectId();
  StateSaves saves;
  // Without a level manager the build is loaded with default state saves.
  if (Build::LevelManager* manager = Build::LevelManager::Instance()) saves = manager->GetCurrentGameStateSaves();
  GameManager::LoadTheBuild(id, slot.GetIndex(), &saves);
  AnalyticManager::CustomEvent("LoadBuildBtnClick", {{"GunId", id}});
}

// ---- registration ----

namespace {
template <class T>
void DescribeTile(TypeBuilder<T>& type) {
  // The strings are the names scene and template data use for these members, so renaming one also
  // means changing that data.
  type.Field("confirmPopUpData", &T::confirmPopUpData)
      .Field("noAds", &T::noAds)
      .Field("inputField", &T::inputField)
      .Field("loadOrLockedBtn", &T::loadOrLockedBtn)
      .Field("saveBtn", &T::saveBtn)
      .Field("deleteBtn", &T::deleteBtn)
      .Field("lock_icon", &T::lock_icon)
      .Field("loadOrLockedText", &T::loadOrLockedText)
      .Field("previewImage", &T::previewImage);
  type.Operation("OnClickLoadOrUnLockButton", &T::OnClickLoadOrUnLockButton)
      .Operation("Save", &T::Save)
      .Operation("Delete", &T::Delete)
      .Operation("Unlock", &T::Unlock)
      .Operation("UpdateViewModel", &T::UpdateViewModel);
}
}  // namespace

FS_REGISTER_COMPONENT(LoadSavePanel) {
  type.Field("saveBuildTileUITemplate", &LoadSavePanel::saveBuildTileUITemplate)
      .Field("content", &LoadSavePanel::content)
      .Field("scrollRect", &LoadSavePanel::scrollRect);
  type.Operation("Exit", &LoadSavePanel::Exit).Operation("Open", &LoadSavePanel::Open);
}

FS_REGISTER_COMPONENT(SaveBuildTileUI) { DescribeTile(type); }

// Nothing to configure: the gun comes from the level manager, and the preview's spacing, origin
// and size are constants.
FS_REGISTER_COMPONENT(GunSlotOwner) {}

}  // namespace fs
