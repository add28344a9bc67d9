/*
 * Walks the gun catalogue once at start and instantiates the template each entry names, keeping
 * the results in the order they were placed. The offset comes from the number already placed, so a
 * skipped entry leaves no gap in the row.
 */
#include "mechanics/rig/GunLineup.h"

#include "economy/Catalogue.h"
#include "mechanics/gun/Gun.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

void GunLineup::Start() {
  if (!Resources::HasCurrent()) return;
  Resources& resources = Resources::Current();
  const auto* guns = resources.Load<GunsScriptable>(catalogue);
  if (!guns) {
    Debug::LogError("GunLineup: no gun catalogue '" + catalogue + "'");
    return;
  }
  for (const GunDetails& gun : guns->_gunDetailsList) {
    const std::string name = gun.gunTemplate();
    if (name.empty()) continue;  // no model yet
    const SceneObject* tmpl = resources.Template(name);
    if (!tmpl) {
      Debug::LogError("GunLineup: gun '" + gun.Id() + "' names the template '" + name + "', which is missing");
      continue;
    }
    // With the default step the third placed gun lands at (0, -0.6, 0) in local space, even if
    // catalogue entries before it were skipped.
    Vector3 local = step * static_cast<float>(_placed.size());
    SceneObject& placed = Instantiate(*tmpl, transform().TransformPoint(local), transform().rotation());
    // The name carries the catalogue id, so a placed object can be traced back to its entry.
    placed.SetName("Lineup_" + gun.Id());
    // Shown, not played: nothing is touchable.
    if (Gun* g = placed.GetComponent<Gun>()) g->startWithInteraction = false;
    _placed.emplace_back(&placed);
  }
}

FS_REGISTER_COMPONENT(GunLineup) { type.Field("catalogue", &GunLineup::catalogue).Field("step", &GunLineup::step); }

}  // namespace fs
