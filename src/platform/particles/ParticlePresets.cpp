/*
 * Builds two effect settings by starting from the module defaults and overriding what differs.
 * Both run once per Play: no looping, a rate of 0 and a single burst at time 0 that supplies all
 * the particles.
 */
#include "platform/particles/ParticlePresets.h"

namespace fs::ParticlePresets {

ParticleSystemSettings MuzzleFlash() {
  ParticleSystemSettings s;
  s.main.duration = 0.05f;
  s.main.looping = false;
  s.main.playOnAwake = false;
  s.main.startLifetime = {0.04f, 0.07f};
  s.main.startSpeed = {0.5f, 1.5f};
  s.main.startSize = {0.04f, 0.1f};
  s.main.startColor = {Color(1, 0.85f, 0.45f), Color(1, 0.6f, 0.2f)};
  s.main.simulationSpace = ParticleSimulationSpace::Local;
  s.main.maxParticles = 16;
  s.emission.rateOverTime = 0;
  // In field order: at time 0, between 3 and 5 particles, fired once, so the repeat interval has
  // no effect.
  s.emission.bursts = {{0, 3, 5, 1, 0.01f}};
  s.shape.shape = ParticleShape::Cone;
  s.shape.angle = 12;
  s.shape.radius = 0.005f;
  s.colorOverLifetime.enabled = true;
  // Multiplied with the start colour: at half age the key blend has green 0.65, turning a start
  // green of 0.85 into about 0.55.
  s.colorOverLifetime.color.keys = {{0, Color(1, 1, 1, 1)}, {1, Color(1, 0.3f, 0.1f, 0)}};
  s.renderer.renderMode = ParticleRenderMode::Stretch;
  s.renderer.lengthScale = 2.5f;
  return s;
}

ParticleSystemSettings Smoke() {
  ParticleSystemSettings s;
  s.main.duration = 0.2f;
  s.main.looping = false;
  s.main.playOnAwake = false;
  s.main.startLifetime = {1.2f, 2.0f};
  s.main.startSpeed = {0.1f, 0.3f};
  s.main.startSize = {0.05f, 0.15f};
  s.main.startColor = Color(0.8f, 0.8f, 0.8f, 0.35f);
  // Times 9.81 this is about 0.2 m/s² upwards.
  s.main.gravityModifier = -0.02f;  // warm smoke drifts up
  s.main.simulationSpace = ParticleSimulationSpace::World;
  s.main.maxParticles = 64;
  s.emission.rateOverTime = 0;
  s.emission.bursts = {{0, 8, 12, 1, 0.01f}};
  s.shape.shape = ParticleShape::Cone;
  s.shape.angle = 15;
  s.shape.radius = 0.01f;
  s.colorOverLifetime.enabled = true;
  // Only alpha changes: the start alpha of 0.35 is 0.175 at half age and 0 at the end.
  s.colorOverLifetime.color.keys = {{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}};
  s.renderer.renderMode = ParticleRenderMode::Billboard;
  return s;
}

}  // namespace fs::ParticlePresets
