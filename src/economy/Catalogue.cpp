/*
 * Prepares configured guns and soldiers for use and registers their fields for the data layer.
 * GunsScriptable::Init initialises its guns in turn, and each stamps its build slots with its id
 * and their positions. Those stamps are not among the registered fields of a build, so they come
 * from Init and not from the asset.
 */
#include "economy/Catalogue.h"

#include "platform/data/TypeRegistry.h"

namespace fs {

// Handing the details to the gun template's own component waits for the gun component.
void GunDetails::Init() {
  // Uses Id() and not _id, so a gun configured without an id has its slots stamped "0", matching
  // what the rest of the code sees.
  StampBuilds(_gunBuilds, Id());
  _initialized = true;
}

void SoliderDetails::Init() {
  StampBuilds(_soliderBuilds, Id());
  _initialized = true;
}

std::vector<const IGunDetails*> GunsScriptable::gunDetailsCollection() const {
  std::vector<const IGunDetails*> out;
  out.reserve(_gunDetailsList.size());
  // The pointers refer to elements of _gunDetailsList, so they dangle once that vector is resized
  // or the asset is destroyed.
  for (const auto& g : _gunDetailsList) out.push_back(&g);
  return out;
}

void GunsScriptable::Init() {
  // Iterates by reference; a copy would be stamped and then thrown away.
  for (auto& g : _gunDetailsList) g.Init();
  _initialized = true;
}

FS_REGISTER_RECORD(LockDetails) { type.Field("_coins", &LockDetails::_coins); }
FS_REGISTER_RECORD(GunBuild) { type.Field("name", &GunBuild::name).Field("locked", &GunBuild::locked); }
FS_REGISTER_RECORD(SoliderBuild) { type.Field("_name", &SoliderBuild::_name).Field("_locked", &SoliderBuild::_locked); }
FS_REGISTER_RECORD(GunDetails) {
  type.Field("_name", &GunDetails::_name)
      .Field("_gunType", &GunDetails::_gunType)
      .Field("_magazineBulletsNumber", &GunDetails::_magazineBulletsNumber)
      .Field("_cartridge", &GunDetails::_cartridge)
      .Field("_id", &GunDetails::_id)
      .Field("_gunTemplate", &GunDetails::_gunTemplate)
      .Field("_selectionTemplate", &GunDetails::_selectionTemplate)
      .Field("_gunBuilds", &GunDetails::_gunBuilds)
      .Field("_locked", &GunDetails::_locked)
      .Field("_lockDetails", &GunDetails::_lockDetails);
}
FS_REGISTER_RECORD(SoliderDetails) {
  type.Field("_name", &SoliderDetails::_name)
      .Field("_id", &SoliderDetails::_id)
      .Field("_soliderBuilds", &SoliderDetails::_soliderBuilds)
      .Field("_soldierTemplate", &SoliderDetails::_soldierTemplate);
}
FS_REGISTER_ASSET(GunsScriptable) { type.Field("_gunDetailsList", &GunsScriptable::_gunDetailsList); }
FS_REGISTER_ASSET(PopUpTexts) {
  type.Field("title", &PopUpTexts::title)
      .Field("message", &PopUpTexts::message)
      .Field("positiveBtnTitle", &PopUpTexts::positiveBtnTitle)
      .Field("negativeBtnTitle", &PopUpTexts::negativeBtnTitle);
}

}  // namespace fs
