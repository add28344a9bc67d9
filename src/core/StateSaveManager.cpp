#include "core/StateSaveManager.h"

#include "platform/core/SceneObject.h"

namespace fs {

StateSaveManager& StateSaveManager::instance() {
  if (auto* existing = s_instance.Get()) return *existing;
  std::lock_guard<std::mutex> lock(lockObj);
  if (auto* existing = s_instance.Get()) return *existing;
  SceneObject& host = SceneObject::Create("");
  return host.AddComponent<StateSaveManager>();  // registers itself in Awake
}

void StateSaveManager::Awake() {
  StateSaveManager* current = s_instance.Get();
  if (!current) {
    s_instance = this;
    DontDestroyOnLoad(sceneObject());
  } else if (current != this) {
    Destroy(&sceneObject());
  }
}

void StateSaveManager::NotifyStateChanged(const Objects& objects, const Factories& factories) {
  if (StateChanged.HasHandlers()) StateChanged.Invoke(objects, factories);
}

}  // namespace fs
