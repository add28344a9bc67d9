// The slot panel and tile the scenes place from their templates ("Slots/LoadSavePanel",
// "Slots/SaveBuildTile"): what the slots are, how a preview is made, and what saving and loading do
// is asked of the scene's slot owner. The gun scene's owner: the slots of the scene's gun, each
// preview a display-only copy of that gun named for its slot; saving moves the live gun into the slot
// and saves it there, loading reopens the scene with the slot in the same mode and camera pose.
#pragma once

#include <string>

#include "activity/slots/BuildSlots.h"
#include "platform/core/Vector.h"

namespace fs {

class LoadSavePanel : public Build::LoadSavePanel {
  FS_COMPONENT(LoadSavePanel)

 protected:
  std::vector<std::unique_ptr<IBuildSave>> Builds() const override;
  SlotPreview* CreateFollower(const IBuildSave& slot) override;
  void OnSaveBuildClickSave(Build::SaveBuildTileUI* tile) override;
};

class SaveBuildTileUI : public Build::SaveBuildTileUI {
  FS_COMPONENT(SaveBuildTileUI)

 protected:
  void Load() override;
  void OnSave() override;
};

class GunSlotOwner : public Component, public Build::ISlotOwner {
  FS_COMPONENT(GunSlotOwner)

 public:
  // Previews stand this far apart, away from the stage, so no camera sees another's gun.
  static constexpr float PREVIEW_SPACING = 20.0f;
  static constexpr Vector3 PREVIEW_ORIGIN{0, -200, 0};
  // The tile's picture at one texel a unit: on a software renderer the pixels are the cost.
  static constexpr Vector2 PREVIEW_SIZE{292, 126};

  std::string GunId() const;
  // The render texture a slot's preview draws into.
  static std::string PreviewTextureName(const std::string& gunId, int slot);

  std::vector<std::unique_ptr<IBuildSave>> SlotBuilds() const override;
  SlotPreview* CreateSlotPreview(const IBuildSave& slot) override;
  void PersistSlot(const IBuildSave& record) override;
  void SaveIntoSlot(const IBuildSave& slot) override;
  void LoadSlot(const IBuildSave& slot) override;
};

}  // namespace fs
