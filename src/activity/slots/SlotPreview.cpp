#include "activity/slots/SlotPreview.h"

#include "mechanics/gun/Gun.h"
#include "persistence/SaveAndRestore.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

SlotPreview& SlotPreview::Create(SceneObject& gun, const std::string& textureName, Vector3 position, Vector2 size) {
  // Turned as the gun scene turns its gun, so the picture matches what the player built.
  return CreateAs<SlotPreview>(gun, textureName, position, {Quaternion::Euler({0, 90, 0}), size, BACKGROUND});
}

void SlotPreview::Refresh() {
  SceneObject* g = gun();
  if (!g) return;
  if (Gun* model = g->GetComponent<Gun>()) model->Refresh();
  // The stored look has the last word, whether or not the gun lists its saver as refreshable.
  for (auto* saver : g->GetComponentsInChildren<Database::SaveAndRestore>(true)) saver->Refresh();
  Frame();  // a part shown or hidden changes what there is to frame
}

FS_REGISTER_COMPONENT(SlotPreview) {}

}  // namespace fs
