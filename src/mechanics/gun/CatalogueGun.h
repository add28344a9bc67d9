// Building a catalogue gun in a scene: the template it is made from (its own, or the rig gun for a
// gun without a model yet) and a named copy placed at a point, wearing the look saved under its
// name, set up by the scene that holds it. Every scene that shows a catalogue gun makes it here.
#pragma once

#include <string>

namespace fs {

class Gun;
class SceneObject;
class Transform;

inline constexpr const char* FALLBACK_GUN_TEMPLATE = "Rig/Receiver";

// The template name for a catalogue id; an unknown id logs an error and reads as the fallback, and
// so does a scene opened before the catalogue is set up (with a warning).
std::string CatalogueGunTemplate(const std::string& gunId, const char* who);
// A copy of that template named `name` at `at` (or the template's own place), its saved look put
// back (RestoreSavedLook); the scene initialises it (initOnStart and startWithInteraction are off).
// nullptr, logged, when no gun can be made. `displayOnly`: a slot preview or a carousel model
// (MakeDisplayOnly).
Gun* InstantiateCatalogueGun(const std::string& gunId, const std::string& name, const Transform* at, const char* who,
                             bool displayOnly = false);

// Puts back the look stored under the object's name: every saver in it initialises (a gun that
// lists its saver among its own dependencies finds it done). Without the resource manager (a scene
// opened on its own) there are no save parts to read with, and the template's look stays.
void RestoreSavedLook(SceneObject& gun);
// A model that only shows a saved look: it carries its slot's name, so its savers must read but
// never write (a commit would otherwise overwrite the slot with the preview's state).
void MakeDisplayOnly(SceneObject& gun);

}  // namespace fs
