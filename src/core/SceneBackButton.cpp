#include "core/SceneBackButton.h"

#include "core/SceneLoader.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/BackKeyHolder.h"
#include "platform/ui/EventSystem.h"

namespace fs {

void SceneBackButton::Load() { SceneLoader::LoadScene(sceneName, "Loading"); }

void SceneBackButton::Update() {
  if (!onBackKey || !EventSystem::BackKeyDown()) return;
  // A question or a panel on screen answers the key itself (a purchase question: No), and stays here.
  if (BackKeyHolder::AnyHolds()) return;
  Load();
}

FS_REGISTER_COMPONENT(SceneBackButton) {
  type.Field("sceneName", &SceneBackButton::sceneName).Field("onBackKey", &SceneBackButton::onBackKey);
  type.Operation("Load", &SceneBackButton::Load);
}

}  // namespace fs
