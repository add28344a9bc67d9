// The soldier scene's build slots: the catalogue soldier's slots, each preview a display-only copy
// of the soldier named for its slot (holding no gun); saving renames the scene's soldier for the slot
// and saves his outfit there, loading reopens the scene with that slot and the same gun build.
#pragma once

#include <string>

#include "activity/slots/BuildSlots.h"
#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace fs {

class SoldierSlotOwner : public Component, public Build::ISlotOwner {
  FS_COMPONENT(SoldierSlotOwner)

 public:
  static constexpr float PREVIEW_SPACING = 20.0f;
  static constexpr Vector3 PREVIEW_ORIGIN{0, -300, 0};
  static constexpr Vector2 PREVIEW_SIZE{292, 126};

  static std::string PreviewTextureName(const std::string& soldierId, int slot);

  std::vector<std::unique_ptr<IBuildSave>> SlotBuilds() const override;
  SlotPreview* CreateSlotPreview(const IBuildSave& slot) override;
  void PersistSlot(const IBuildSave& record) override;
  void SaveIntoSlot(const IBuildSave& slot) override;
  void LoadSlot(const IBuildSave& slot) override;
};

}  // namespace fs
