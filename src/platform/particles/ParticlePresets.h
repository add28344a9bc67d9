// Reference effects: a muzzle flash and a muzzle smoke built in code, for tests of the simulation.
// The game's own effects are scene data (a gun's template carries its flash and smoke).
#pragma once

#include "platform/particles/ParticleModules.h"

namespace fs::ParticlePresets {

// A few short, bright, stretched sparks along the barrel, local to the muzzle; played per shot.
ParticleSystemSettings MuzzleFlash();
// A puff of grey smoke left behind in the world, rising slowly and fading out; played per shot.
ParticleSystemSettings Smoke();

}  // namespace fs::ParticlePresets
