// Particle emitters: burst counts and lifetimes, rates, cycles, motion, colour over life, the
// play/stop states, the maximum particle step and the presets.
#include <gtest/gtest.h>

#include "platform/core/TestWorld.h"
#include "platform/particles/ParticlePresets.h"
#include "platform/particles/ParticleSystem.h"

namespace fs::testing {
namespace {

class Particles : public WorldTest {
 protected:
  void TearDown() override {
    ParticleSystem::SetMaximumParticleDeltaTime(0.03f);  // a process-wide setting
    WorldTest::TearDown();
  }
  // A silent emitter (no rate, fixed seed) configured before its object activates, as a loader
  // would; not playing until asked unless the settings say so.
  ParticleSystem& MakeSystem(const char* name = "Fx", const ParticleSystemSettings* settings = nullptr) {
    auto& o = SceneObject::Create(name);
    o.SetActive(false);
    auto& ps = o.AddComponent<ParticleSystem>();
    if (settings) {
      ps.Configure(*settings);
    } else {
      ps.main.playOnAwake = false;
      ps.emission.rateOverTime = 0;
    }
    ps.useAutoRandomSeed = false;
    ps.randomSeed = 7;
    o.SetActive(true);
    return ps;
  }
};

TEST_F(Particles, BurstCountAndLifetime) {
  ParticleSystem& ps = MakeSystem();
  ps.main.duration = 0.2f;
  ps.main.looping = false;
  ps.main.startLifetime = 0.5f;
  ps.emission.bursts = {{0, 10, 10, 1, 0}};
  ps.Play();
  EXPECT_EQ(ps.particleCount(), 0);  // emission happens in the frame
  Step();
  EXPECT_EQ(ps.particleCount(), 10);
  EXPECT_TRUE(ps.isPlaying());
  Step(28);  // 29 frames: 0.483 s old
  EXPECT_EQ(ps.particleCount(), 10);
  EXPECT_FALSE(ps.isEmitting());  // the 0.2 s cycle is over, the particles live on
  EXPECT_TRUE(ps.isPlaying());
  Step(2);  // 0.517 s
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(Particles, BurstRangesCyclesLoopsAndTheCap) {
  ParticleSystem& ps = MakeSystem();
  ps.main.duration = 1;
  ps.main.startLifetime = 100;
  ps.emission.bursts = {{0, 2, 6, 1, 0}, {0.5f, 1, 1, 3, 0.1f}};
  ps.Play();
  Step(30);  // 0.5 s: the ranged burst, plus the repeating one's first firing
  int first = ps.particleCount() - 1;
  EXPECT_GE(first, 2);
  EXPECT_LE(first, 6);
  Step(30);  // 1.0 s: all three firings of the repeating burst
  EXPECT_EQ(ps.particleCount(), first + 3);
  Step(6);  // looping: the next cycle fires the ranged burst again
  EXPECT_GE(ps.particleCount(), first + 3 + 2);

  ParticleSystem& capped = MakeSystem("Capped");
  capped.main.maxParticles = 4;
  capped.emission.bursts = {{0, 10, 10, 1, 0}};
  capped.Play();
  Step();
  EXPECT_EQ(capped.particleCount(), 4);
}

TEST_F(Particles, RateEmitsEvenlyAndAgesNewbornsWithinTheStep) {
  ParticleSystem& ps = MakeSystem();
  ps.emission.rateOverTime = 100;
  ps.main.startLifetime = 10;
  ps.Play();
  Step(60);
  EXPECT_NEAR(ps.particleCount(), 100, 1);
  // Born one by one across the second: ages spread from 0 to 1 s.
  float oldest = 0, youngest = 10;
  for (const Particle& p : ps.particles()) {
    oldest = std::max(oldest, p.age());
    youngest = std::min(youngest, p.age());
  }
  EXPECT_NEAR(oldest, 1.0f, 0.02f);
  EXPECT_LT(youngest, 0.011f);
}

TEST_F(Particles, SpeedGravityAndSpace) {
  ParticleSystem& ps = MakeSystem();
  ps.transform().SetPosition({0, 10, 0});
  ps.shape.shape = ParticleShape::None;  // straight along +Z
  ps.main.startSpeed = 2;
  ps.main.gravityModifier = 1;
  ps.main.startLifetime = 10;
  ps.main.simulationSpace = ParticleSimulationSpace::World;
  ps.Emit(1);
  Step(60);
  const Particle& p = ps.particles().at(0);
  EXPECT_NEAR(p.position.z, 2, 0.01f);
  EXPECT_NEAR(p.position.y, 10 - 0.5f * 9.81f, 0.1f);
  EXPECT_NEAR(p.velocity.y, -9.81f, 0.01f);

  // World-space particles stay where they were emitted when the emitter moves; local ones go along.
  ParticleSystem& local = MakeSystem("Local");
  local.shape.shape = ParticleShape::None;
  local.main.startSpeed = 0;
  local.main.startLifetime = 10;
  local.Emit(1);
  ps.Emit(1);
  Vector3 worldBefore = ps.particles().back().position;
  ps.transform().SetPosition({5, 10, 0});
  local.transform().SetPosition({5, 0, 0});
  EXPECT_EQ(ps.particles().back().position, worldBefore);
  EXPECT_EQ(local.transform().TransformPoint(local.particles().back().position), Vector3(5, 0, 0));
}

TEST_F(Particles, ColourOverLifetimeFadesTheStartColour) {
  ParticleSystem& ps = MakeSystem();
  ps.main.startLifetime = 1;
  ps.main.startColor = Color(1, 0, 0, 1);
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.color.keys = {{0, Color::white()}, {1, Color(1, 1, 1, 0)}};
  ps.Emit(1);
  Step(30);
  const Particle& p = ps.particles().at(0);
  EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
  EXPECT_EQ(p.color.r, 1);
  EXPECT_EQ(p.color.g, 0);
}

TEST_F(Particles, StopPlayAndChildren) {
  ParticleSystem& ps = MakeSystem();
  ps.emission.rateOverTime = 60;
  ps.main.startLifetime = 1;
  auto& child = SceneObject::Create("Child", &ps.transform()).AddComponent<ParticleSystem>();
  child.main.playOnAwake = false;
  ps.Play();
  EXPECT_TRUE(child.isPlaying());
  Step(10);
  int n = ps.particleCount();
  EXPECT_GT(n, 0);
  ps.Stop(false);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(child.isEmitting());
  Step(10);
  EXPECT_LT(ps.particleCount(), n + 1);  // no new ones
  EXPECT_GT(ps.particleCount(), 0);      // old ones live out their lives
  ps.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_EQ(child.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());
  ps.Play(false);
  EXPECT_EQ(ps.time(), 0);
  Step(10);
  EXPECT_GT(ps.particleCount(), 0);
  EXPECT_FALSE(child.isPlaying());

  ps.sceneObject().SetActive(false);  // deactivating clears
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, LongFramesAreCutIntoMaximumSteps) {
  auto flight = [&](float maxStep, int frames, float frame) {
    ParticleSystem::SetMaximumParticleDeltaTime(maxStep);
    ParticleSystem& ps = MakeSystem();
    ps.shape.shape = ParticleShape::None;
    ps.main.gravityModifier = 1;
    ps.main.startLifetime = 10;
    ps.Emit(1);
    for (int i = 0; i < frames; ++i) ps.Advance(frame);
    return ps.particles().at(0).position.y;
  };
  float fine = flight(0.02f, 5, 0.02f);
  EXPECT_FLOAT_EQ(flight(0.02f, 1, 0.1f), fine);  // one 0.1 s frame runs as five 0.02 s steps
  EXPECT_NE(flight(0.1f, 1, 0.1f), fine);         // a coarser cap takes one big step
  EXPECT_THROW(ParticleSystem::SetMaximumParticleDeltaTime(0), ArgumentException);
}

TEST_F(Particles, PlayOnAwakePlaysOnActivation) {
  ParticleSystemSettings settings;  // defaults: play on awake, 10 per second, looping
  ParticleSystem& ps = MakeSystem("Awake", &settings);
  EXPECT_TRUE(ps.isPlaying());
  Step(60);
  EXPECT_NEAR(ps.particleCount(), 10, 1);
  ps.sceneObject().SetActive(false);
  EXPECT_TRUE(ps.isStopped());
  ps.sceneObject().SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(Particles, CopiesStartStoppedWithTheSettings) {
  ParticleSystem& ps = MakeSystem();
  ps.main.startLifetime = 3;
  ps.Emit(5);
  ParticleSystem copy(ps);
  EXPECT_EQ(copy.main.startLifetime.max, 3);
  EXPECT_EQ(copy.particleCount(), 0);
  EXPECT_TRUE(copy.isStopped());
}

TEST_F(Particles, PresetsPlayAShortEffectAndEnd) {
  auto flashSettings = ParticlePresets::MuzzleFlash(), smokeSettings = ParticlePresets::Smoke();
  ParticleSystem& flash = MakeSystem("Flash", &flashSettings);
  ParticleSystem& smoke = MakeSystem("Smoke", &smokeSettings);
  EXPECT_FALSE(flash.isPlaying());  // played per shot, not on awake
  flash.Play();
  smoke.Play();
  Step();
  EXPECT_GE(flash.particleCount(), 3);
  EXPECT_LE(flash.particleCount(), 5);
  EXPECT_GE(smoke.particleCount(), 8);
  EXPECT_LE(smoke.particleCount(), 12);
  EXPECT_EQ(flash.renderer.renderMode, ParticleRenderMode::Stretch);
  Step(6);  // 0.1 s: the flash is over
  EXPECT_FALSE(flash.isPlaying());
  Step(54);  // 1 s: the smoke rises and fades
  ASSERT_GT(smoke.particleCount(), 0);
  for (const Particle& p : smoke.particles()) EXPECT_LT(p.color.a, 0.35f);
  Step(66);  // 2.1 s: gone
  EXPECT_TRUE(smoke.isStopped());
}

}  // namespace
}  // namespace fs::testing
