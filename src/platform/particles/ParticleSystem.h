// ParticleSystem: an emitter and its live particles. It simulates in Update with the frame's game
// time, cut into steps no longer than the maximum particle step. A renderer reads particles().
//
// States: stopped → Play → playing (emitting) → Stop, or the end of a non-looping cycle → not
// emitting; isPlaying stays true until the last particle has died.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/particles/ParticleModules.h"

namespace fs {

struct Particle {
  Vector3 position;  // in the simulation space (the emitter's local space, or the world)
  Vector3 velocity;
  Color startColor, color;
  float size = 1;
  float startLifetime = 1;
  float remainingLifetime = 1;
  float age() const { return startLifetime - remainingLifetime; }
};

class ParticleSystem final : public Component, public ParticleSystemSettings {
  FS_COMPONENT(ParticleSystem)
 public:
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);  // settings only: a copy starts stopped and empty

  bool useAutoRandomSeed = true;
  uint32_t randomSeed = 0;  // used when useAutoRandomSeed is off: the same seed, the same effect

  void Configure(const ParticleSystemSettings& settings) { static_cast<ParticleSystemSettings&>(*this) = settings; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  void Emit(int count);  // at once, wherever the shape puts them

  bool isPlaying() const { return _playing; }
  bool isEmitting() const { return _emitting; }
  bool isStopped() const { return !_playing && _particles.empty(); }
  bool IsAlive() const { return _emitting || !_particles.empty(); }
  float time() const { return _time; }  // seconds into the current cycle
  int particleCount() const { return static_cast<int>(_particles.size()); }
  static const std::vector<ParticleSystem*>& all() { return s_enabled; }  // enabled systems, for drawing
  const std::vector<Particle>& particles() const { return _particles; }

  // Runs the simulation by this much game time; Update does it every frame.
  void Advance(float seconds);

  // Longest single simulation step; longer frames are cut into equal steps no longer than this.
  static float maximumParticleDeltaTime();
  static void SetMaximumParticleDeltaTime(float seconds);  // must be positive

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void StepOnce(float dt);
  void EmitRange(float from, float to, float stepEnd);
  void Spawn(float age);
  float NextRandom();  // 0...1
  template <class Fn>
  void ForSelfAndChildren(bool withChildren, Fn fn);

  std::vector<Particle> _particles;
  static inline std::vector<ParticleSystem*> s_enabled;
  bool _playing = false, _emitting = false;
  float _time = 0;
  float _rateCarry = 0;  // part of the next particle the rate has already paid for
  uint32_t _rng = 1;
};

}  // namespace fs
