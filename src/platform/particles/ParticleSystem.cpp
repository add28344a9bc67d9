/*
 * Simulates one emitter's particles: Update hands scaled frame time to Advance, which cuts it into
 * equal steps, and a step ages, moves, emits and recolours in that order. Emission walks the cycle
 * clock in segments; EmitRange turns bursts and rate into births, and Spawn places each newborn as
 * if it had lived since its exact birth time. Emission over time needs Play first, while Emit adds
 * particles without it. Random values come from one generator per system, so the number and order
 * of draws shape a seeded effect.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Errors.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace fs {

namespace {
float g_maxParticleStep = 0.03f;
constexpr float kGravity = 9.81f;
constexpr float kMinDuration = 1e-4f;
}  // namespace

Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color::white();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      float span = b.time - a.time;
      return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
    }
  }
  return keys.back().color;
}

float ParticleSystem::maximumParticleDeltaTime() { return g_maxParticleStep; }

void ParticleSystem::SetMaximumParticleDeltaTime(float seconds) {
  // The negated test also refuses NaN; Advance divides by this value.
  if (!(seconds > 0)) throw ArgumentException("maximumParticleDeltaTime must be positive");
  g_maxParticleStep = seconds;
}

// A new setting that lives outside ParticleSystemSettings must be added here by hand, or copies
// lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      ParticleSystemSettings(other),
      useAutoRandomSeed(other.useAutoRandomSeed),
      randomSeed(other.randomSeed) {}

template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  for (ParticleSystem* ps : sceneObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
    // A repeated call neither restarts nor reseeds a running cycle.
    if (ps._emitting) return;
    // A fresh cycle: time, rate and randomness start over; particles still alive stay.
    ps._time = 0;
    ps._rateCarry = 0;
    uint32_t seed = ps.useAutoRandomSeed ? Random::NextUInt() : ps.randomSeed;
    // Xorshift never leaves zero, so a zero seed is swapped for a fixed nonzero one.
    ps._rng = seed ? seed : 0x9E3779B9u;
    ps._playing = true;
    ps._emitting = true;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
    ps._emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps._particles.clear();
    // Survivors keep the system playing until StepOnce removes the last one.
    ps._playing = !ps._particles.empty();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
    ps._particles.clear();
    if (!ps._emitting) ps._playing = false;
  });
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn(0);
}

void ParticleSystem::OnEnable() {
  s_enabled.push_back(this);
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  std::erase(s_enabled, this);
  Stop(false, ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Update() {
  // The second test keeps particles from Emit moving on a system that was never played.
  if (_playing || !_particles.empty()) Advance(Time::deltaTime() * main.simulationSpeed);
}

void ParticleSystem::Advance(float seconds) {
  if (!(seconds > 0)) return;
  // With a limit of 0.03, 0.1 s becomes 4 steps of 0.025 s. The small subtraction stops rounding
  // from adding a step to an exact multiple.
  int steps = std::max(1, static_cast<int>(std::ceil(seconds / g_maxParticleStep - 1e-4f)));
  float dt = seconds / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) StepOnce(dt);
}

float ParticleSystem::NextRandom() {
  // xorshift32: small, and the same sequence for the same seed everywhere.
  _rng ^= _rng << 13;
  _rng ^= _rng >> 17;
  _rng ^= _rng << 5;
  // 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(_rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::StepOnce(float dt) {
  Vector3 g = Vector3::down() * (kGravity * main.gravityModifier);
  if (main.simulationSpace == ParticleSimulationSpace::Local) g = transform().InverseTransformDirection(g);
  // Removing the dead first also frees room under maxParticles for this step's births.
  std::erase_if(_particles, [dt](Particle& p) {
    p.remainingLifetime -= dt;
    return p.remainingLifetime <= 0;
  });
  for (Particle& p : _particles) {
    // Velocity before position; Spawn's catch-up uses the same order.
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }

  if (_emitting) {
    float duration = std::max(main.duration, kMinDuration);
    float left = dt;
    // A step can cross the end of a cycle: with duration 1, time 0.98 and dt 0.05, it emits for
    // 0.02, wraps to 0 and emits for the other 0.03.
    while (left > 0 && _emitting) {
      float segment = std::min(left, duration - _time);
      left -= segment;
      EmitRange(_time, _time + segment, left);
      _time += segment;
      if (_time >= duration - 1e-6f) {
        if (main.looping) {
          _time = 0;
        } else {
          _time = duration;
          _emitting = false;
        }
      }
    }
  }

  if (colorOverLifetime.enabled)
    for (Particle& p : _particles) p.color = p.startColor * colorOverLifetime.color.Evaluate(p.age() / p.startLifetime);
  if (!_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::EmitRange(float from, float to, float after) {
  if (!emission.enabled) return;
  for (const ParticleBurst& b : emission.bursts) {
    for (int k = 0; k < std::max(1, b.cycles); ++k) {
      float at = b.time + static_cast<float>(k) * b.repeatInterval;
      // The range is half-open, so a burst on the border of two segments fires once.
      if (at < from || at >= to) continue;
      int lo = std::min(b.minCount, b.maxCount), hi = std::max(b.minCount, b.maxCount);
      // For 2 to 4 particles, a draw of 0.5 gives 2 + int(1.5) = 3.
      int count = lo + static_cast<int>(NextRandom() * static_cast<float>(hi - lo + 1));
      count = std::min(count, hi);
      for (int i = 0; i < count; ++i) Spawn(to - at + after);
    }
  }
  if (emission.rateOverTime > 0) {
    // At rate 10 over 0.25 s the carry reaches 2.5: two births, aged 0.15 and 0.05 s, and 0.5 is
    // kept for the next range.
    _rateCarry += emission.rateOverTime * (to - from);
    while (_rateCarry >= 1) {
      _rateCarry -= 1;
      // Born when the carry crossed a whole particle.
      Spawn(_rateCarry / emission.rateOverTime + after);
    }
  }
}

void ParticleSystem::Spawn(float age) {
  if (static_cast<int>(_particles.size()) >= main.maxParticles) return;
  Particle p;
  p.startLifetime = std::max(main.startLifetime.Evaluate(NextRandom()), 1e-4f);
  p.remainingLifetime = p.startLifetime - age;
  // Too short-lived to see the end of the step.
  if (p.remainingLifetime <= 0) return;
  float speed = main.startSpeed.Evaluate(NextRandom());
  p.size = main.startSize.Evaluate(NextRandom());
  p.startColor = p.color = main.startColor.Evaluate(NextRandom());

  Vector3 pos, dir = Vector3::forward();
  if (shape.enabled) {
    switch (shape.shape) {
      case ParticleShape::None: break;
      case ParticleShape::Cone: {
        // A point on the base disc; the direction leans outwards with the cone's angle.
        float a = NextRandom() * 2 * Mathf::PI, r = std::sqrt(NextRandom());
        Vector3 disc{std::cos(a) * r, std::sin(a) * r, 0};
        pos = disc * shape.radius;
        // A point on the rim leans by the full angle, one nearer the centre by less. The clamp
        // keeps the tangent finite.
        dir = (Vector3::forward() + disc * std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad)).normalized();
        break;
      }
      case ParticleShape::Sphere: {
        float z = NextRandom() * 2 - 1, a = NextRandom() * 2 * Mathf::PI, s = std::sqrt(1 - z * z);
        dir = {s * std::cos(a), s * std::sin(a), z};
        // The cube root fills the volume evenly.
        pos = dir * (shape.radius * std::cbrt(NextRandom()));
        break;
      }
    }
  }
  p.velocity = dir * speed;
  p.position = pos;
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    p.position = transform().TransformPoint(pos);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  // Born part-way through the step: it has already moved for `age` seconds.
  Vector3 g = Vector3::down() * (kGravity * main.gravityModifier);
  if (main.simulationSpace == ParticleSimulationSpace::Local) g = transform().InverseTransformDirection(g);
  p.velocity += g * age;
  p.position += p.velocity * age;
  _particles.push_back(p);
}

}  // namespace fs
