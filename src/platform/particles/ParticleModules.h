// The configured settings of a particle emitter, grouped as modules: main (lifetime, speed, size,
// colour, gravity, space), emission (rate and bursts), shape, colour over lifetime, rendering.
// Plain data, so presets and, later, assets can fill them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"

namespace fs {

// A constant (min == max) or a uniform pick between two constants.
struct MinMaxFloat {
  float min = 0, max = 0;
  MinMaxFloat() = default;
  MinMaxFloat(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally
  MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
  float Evaluate(float t01) const { return min + (max - min) * t01; }
};

struct MinMaxColor {
  Color min = Color::white(), max = Color::white();
  MinMaxColor() = default;
  MinMaxColor(Color c) : min(c), max(c) {}  // NOLINT
  MinMaxColor(Color lo, Color hi) : min(lo), max(hi) {}
  Color Evaluate(float t01) const { return Color::Lerp(min, max, t01); }
};

// Colour keys over 0...1, blended linearly; none reads as white.
struct Gradient {
  struct Key {
    float time = 0;
    Color color = Color::white();
  };
  std::vector<Key> keys;
  Color Evaluate(float t) const;
};

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int minCount = 30, maxCount = 30;
  int cycles = 1;               // how many times it fires per cycle of the system
  float repeatInterval = 0.01f;  // seconds between its firings
};

enum class ParticleSimulationSpace { Local, World };
// How a renderer draws each particle: a camera-facing quad, a quad stretched along its velocity,
// or a mesh aligned with the particle.
enum class ParticleRenderMode { Billboard, Stretch, Mesh };
enum class ParticleShape { None, Cone, Sphere };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleMainModule {
  float duration = 5;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  MinMaxFloat startLifetime = 5;
  MinMaxFloat startSpeed = 5;
  MinMaxFloat startSize = 1;
  MinMaxColor startColor;
  float gravityModifier = 0;  // times the standard 9.81 m/s² downwards
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float simulationSpeed = 1;
  int maxParticles = 1000;
};

struct ParticleEmissionModule {
  bool enabled = true;
  float rateOverTime = 10;  // particles per second
  std::vector<ParticleBurst> bursts;
};

struct ParticleShapeModule {
  bool enabled = true;
  ParticleShape shape = ParticleShape::Cone;  // cones and the None shape emit along local +Z
  float angle = 25;                            // cone half angle, degrees
  float radius = 1;
};

struct ParticleColorOverLifetimeModule {
  bool enabled = false;
  Gradient color;  // multiplies the start colour by the particle's normalised age
};

struct ParticleRendererSettings {
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  float lengthScale = 2;    // Stretch: length as a multiple of the size
  float velocityScale = 0;  // Stretch: extra length per unit of speed
  std::string mesh;         // Mesh: the mesh asset's name
};

struct ParticleSystemSettings {
  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  ParticleColorOverLifetimeModule colorOverLifetime;
  ParticleRendererSettings renderer;
};

}  // namespace fs
