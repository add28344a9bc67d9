// The built gun in the player's hands, for both range scenes: the gun is made from its catalogue
// template under its build's name (so its saved look comes back), initialised, and once ready put in
// the hands as a first-person weapon.
#pragma once

#include <string>

#include "mechanics/gun/Gun.h"
#include "range/fps/Player.h"

namespace fs::GamePlay {

// The gun shown for a catalogue gun that has no model yet, as the gun scene shows it.
inline constexpr const char* FALLBACK_GUN_TEMPLATE = "Rig/Receiver";

// "Gun_" + id + "_" + slot made from the gun's template (the fallback when it has none), its set-up
// started; nullptr (with an error logged) when no template holds a gun.
Gun* CreateBuiltGun(const std::string& gunId, int loadIndex);

// Puts the initialised gun in the player's hands: the gun's own hands when its first-person data
// names some, else the player's. Returns the hands, or nullptr (with an error) when there are none.
GunHand* ArmPlayer(Player& player, Gun& gun, bool isCamera);

}  // namespace fs::GamePlay
