/*
 * Resolves a catalogue id to a template name, instantiates that template and prepares the copy
 * before its scene initialises it. The order matters: the name comes first because the saved look
 * is stored under it, then the read-only mark, then the savers' Init, and last the gun's own
 * settings. A missing template or a template without a gun is logged with the caller's name,
 * `who`, and gives nullptr.
 */
#include "mechanics/gun/CatalogueGun.h"

#include "economy/ResourceManager.h"
#include "mechanics/gun/Gun.h"
#include "persistence/SaveAndRestore.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Resources.h"

namespace fs {

std::string CatalogueGunTemplate(const std::string& gunId, const char* who) {
  std::string templateName;
  try {
    if (auto details = ResourceManager::GetGunForId(gunId)) {
      templateName = details->gunTemplate();
    } else {
      Debug::LogError(std::string(who) + ": no catalogue gun has the id '" + gunId + "'");
    }
  } catch (const InvalidOperationException&) {
    // Opened on its own (a developer's --scene), before the menu set the catalogue up.
    Debug::LogWarning(std::string(who) + ": the catalogue is not set up; showing the rig gun");
  }
  // This also covers a catalogue gun whose own template name is empty.
  return templateName.empty() ? FALLBACK_GUN_TEMPLATE : templateName;
}

void RestoreSavedLook(SceneObject& gun) {
  if (!ResourceManager::Instance()) return;
  for (auto* saver : gun.GetComponentsInChildren<Database::SaveAndRestore>(true)) saver->Init();
}

void MakeDisplayOnly(SceneObject& gun) {
  for (auto* saver : gun.GetComponentsInChildren<Database::SaveAndRestore>(true)) saver->SetReadOnly(true);
}

Gun* InstantiateCatalogueGun(const std::string& gunId, const std::string& name, const Transform* at, const char* who,
                             bool displayOnly) {
  const std::string templateName = CatalogueGunTemplate(gunId, who);
  const SceneObject* tmpl = Resources::HasCurrent() ? Resources::Current().Template(templateName) : nullptr;
  if (!tmpl) {
    Debug::LogError(std::string(who) + ": the gun template '" + templateName + "' is missing");
    return nullptr;
  }
  SceneObject& placed = at ? Instantiate(*tmpl, at->position(), at->rotation()) : Instantiate(*tmpl);
  placed.SetName(name);
  // Must come before RestoreSavedLook, so that the savers are already read-only when they
  // initialise.
  if (displayOnly) MakeDisplayOnly(placed);
  RestoreSavedLook(placed);
  Gun* gun = placed.GetComponent<Gun>();
  if (!gun) {
    Debug::LogError(std::string(who) + ": the template '" + templateName + "' holds no gun");
    return nullptr;
  }
  gun->SetGunId(gunId);
  // The scene sets the gun up and turns touch on by its own rules.
  gun->initOnStart = false;
  // Left on, this flag would make Gun::InitMe switch touch on by itself.
  gun->startWithInteraction = false;
  // The tilt attitudes are world angles of an unturned gun: turn them with the placing point.
  if (at) {
    // With a placing point turned 90 degrees about y, a tilt of (0, 0, 0) becomes (0, 90, 0). The
    // write goes to the placed copy, so the template keeps its angles.
    Gun::BoltCarrierDetails& tilt = gun->_boltCarrierDetails;
    tilt.startRotation = (at->rotation() * Quaternion::Euler(tilt.startRotation)).eulerAngles();
    tilt.endRotation = (at->rotation() * Quaternion::Euler(tilt.endRotation)).eulerAngles();
  }
  return gun;
}

}  // namespace fs
