// Building a catalogue gun in a scene: the template it is made from (its own, or the rig gun for a
// gun without a model yet) and a named copy placed at a point, set up by the scene that holds it.
#pragma once

#include <string>

namespace fs {

class Gun;
class Transform;

inline constexpr const char* FALLBACK_GUN_TEMPLATE = "Rig/Receiver";

// The template name for a catalogue id; an unknown id logs an error and reads as the fallback, and
// so does a scene opened before the catalogue is set up (with a warning).
std::string CatalogueGunTemplate(const std::string& gunId, const char* who);
// A copy of that template named `name` at `at` (or the template's own place); the scene initialises
// it (initOnStart and startWithInteraction are off). nullptr, logged, when no gun can be made.
Gun* InstantiateCatalogueGun(const std::string& gunId, const std::string& name, const Transform* at, const char* who);

}  // namespace fs
