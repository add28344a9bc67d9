#include "activity/gun/GunModels.h"

#include "economy/ResourceManager.h"
#include "mechanics/gun/Gun.h"
#include "persistence/SaveAndRestore.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Resources.h"

namespace fs {

const SceneObject* GunModels::Template(const std::string& configuredName) {
  const std::string name = configuredName.empty() ? FALLBACK_GUN_TEMPLATE : configuredName;
  const SceneObject* tmpl = Resources::HasCurrent() ? Resources::Current().Template(name) : nullptr;
  if (!tmpl) Debug::LogError("GunModels: the gun template '" + name + "' is missing");
  return tmpl;
}

void GunModels::RestoreLook(SceneObject& model) {
  // A scene opened on its own, before the menu made the resource manager, has no save parts to
  // read with: the model keeps its template's look.
  if (!ResourceManager::Instance()) return;
  for (auto* saver : model.GetComponentsInChildren<Database::SaveAndRestore>(true)) saver->Init();
}

void GunModels::MakeDisplayOnly(SceneObject& model) {
  for (auto* saver : model.GetComponentsInChildren<Database::SaveAndRestore>(true)) saver->SetReadOnly(true);
  if (Gun* gun = model.GetComponent<Gun>()) {
    gun->initOnStart = false;
    gun->startWithInteraction = false;
  }
}

}  // namespace fs
