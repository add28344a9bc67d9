// SlotPreview: the live picture of one build slot. It holds a display-only copy of the gun, named
// for the slot so that it shows the look saved there, and a camera that draws only that copy into a
// render texture; the slot's tile shows the texture, so the picture scrolls with the tile.
#pragma once

#include <string>

#include "platform/render/ModelPicture.h"

namespace fs {

class SlotPreview : public ModelPicture {
  FS_COMPONENT(SlotPreview)

 public:
  // A preview of `gun` (already named for its slot), drawn into the texture `textureName`.
  static SlotPreview& Create(SceneObject& gun, const std::string& textureName, Vector3 position, Vector2 size);

  SceneObject* gun() const { return model(); }
  // Reads the slot's saved look again (after a save into it).
  void Refresh();
};

}  // namespace fs
