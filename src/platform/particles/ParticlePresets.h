// Built-in effects of the gun: the muzzle flash and the muzzle smoke. Code for now; they become
// assets once effect data can be loaded.
#pragma once

#include "platform/particles/ParticleModules.h"

namespace fs::ParticlePresets {

// A few short, bright, stretched sparks along the barrel, local to the muzzle; played per shot.
ParticleSystemSettings MuzzleFlash();
// A puff of grey smoke left behind in the world, rising slowly and fading out; played per shot.
ParticleSystemSettings Smoke();

}  // namespace fs::ParticlePresets
