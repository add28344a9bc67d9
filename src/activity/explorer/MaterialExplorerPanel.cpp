#include "activity/explorer/MaterialExplorerPanel.h"

#include <stdexcept>

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

bool MaterialExplorerPanel::Showing() const { return sceneObject().activeSelf(); }

void MaterialExplorerPanel::Show(bool /*animate*/, std::function<void()> onFinished) {
  if (Showing()) return;
  if (!_materialBuilder) throw std::logic_error("you have to set material builder before show");
  sceneObject().SetActive(true);
  if (onFinished) onFinished();
}

void MaterialExplorerPanel::Hide(bool /*animate*/, std::function<void()> onFinished) {
  if (!Showing()) return;
  sceneObject().SetActive(false);
  if (onFinished) onFinished();
}

FS_REGISTER_COMPONENT(MaterialExplorerPanel) {}

}  // namespace fs
