/*
 * Bridges a pending daily reward to a panel that lives outside this scene. Start checks for a
 * reward, the path is resolved among the persistent roots, and "Show" is invoked by name on the
 * panel's components until one accepts.
 */
#include "core/SelectionSceneUIManager.h"

#include "core/GameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

namespace {
// The panel is hidden until shown, so it is looked up among inactive objects too.
SceneObject* FindPersistent(const std::string& path) {
  // For "SharedUI/DailyReward" the root is "SharedUI" and the rest is searched below it; without a
  // slash, substr takes the whole path.
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (auto& root : World::Current().persistentScene().roots()) {
    if (root->name() != first) continue;
    if (slash == std::string::npos) return root.get();
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->sceneObject();
  }
  return nullptr;
}
}  // namespace

void SelectionSceneUIManager::Start() {
  if (GameManager::HasPendingDailyReward()) ShowDailyReward();
}

void SelectionSceneUIManager::ShowDailyReward() {
  if (!GameManager::HasPendingDailyReward()) throw InvalidOperationException("No daily reward is pending");
  if (SceneObject* panel = FindPersistent(sharedDailyRewardPanel))
    for (auto& c : panel->components())
      if (TypeRegistry::Global().Invoke(*c, "Show")) return;
  // Also reached when the panel exists but none of its components accepts "Show".
  Debug::LogError("SelectionSceneUIManager: no shared daily-reward panel at '" + sharedDailyRewardPanel + "'");
}

FS_REGISTER_COMPONENT(SelectionSceneUIManager) {
  type.Field("sharedDailyRewardPanel", &SelectionSceneUIManager::sharedDailyRewardPanel);
}

}  // namespace fs
