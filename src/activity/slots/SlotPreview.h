// SlotPreview: the live picture of one build slot. It holds a display-only copy of the gun, named
// for the slot so that it shows the look saved there, and a camera that draws only that copy into a
// render texture; the slot's tile shows the texture, so the picture scrolls with the tile.
#pragma once

#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace fs {

class Camera;

class SlotPreview : public Component {
  FS_COMPONENT(SlotPreview)

 public:
  // The previews' own layer: their cameras draw nothing else, the scene's camera never draws it.
  static constexpr int PREVIEW_LAYER = 5;
  static constexpr int PREVIEW_LAYER_MASK = 1 << PREVIEW_LAYER;
  static constexpr float FIELD_OF_VIEW = 36;

  // A preview of `gun` (already named for its slot), drawn into the texture `textureName`.
  static SlotPreview& Create(SceneObject& gun, const std::string& textureName, Vector3 position, Vector2 size);

  SceneObject* gun() const { return _gun.Get(); }
  // The world box of what the gun shows (its shown meshes); a unit box at its root when it shows none.
  static std::pair<Vector3, Vector3> ShownBounds(SceneObject& gun);

  Camera* camera() const;
  const std::string& textureName() const { return _textureName; }

  bool Active() const;
  void SetActive(bool active);
  // Reads the slot's saved look again (after a save into it).
  void Refresh();

 private:
  void Frame();  // the camera on what the gun shows

  Ref<SceneObject> _gun;
  Ref<Camera> _camera;
  std::string _textureName;
};

}  // namespace fs
