// The particle emitter as scene data names it: every module's settings, so effects are data.
#include "platform/data/TypeRegistry.h"
#include "platform/particles/ParticleSystem.h"

namespace fs {

// The strings are the names scene data uses, so renaming a C++ member is harmless to data while
// renaming a string is not. A constant has no short form among these fields: 5 is min 5 and max 5.
FS_REGISTER_RECORD(MinMaxFloat) { type.Field("min", &MinMaxFloat::min).Field("max", &MinMaxFloat::max); }
FS_REGISTER_RECORD(MinMaxColor) { type.Field("min", &MinMaxColor::min).Field("max", &MinMaxColor::max); }
// The key type has a record of its own because Gradient's only field is a list of these keys.
FS_REGISTER_RECORD(Gradient::Key) { type.Field("time", &Gradient::Key::time).Field("color", &Gradient::Key::color); }
FS_REGISTER_RECORD(Gradient) { type.Field("keys", &Gradient::keys); }
// `time` places the first firing and `repeatInterval` the later ones: time 0.5, 3 cycles and an
// interval of 0.1 mean firings at 0.5, 0.6 and 0.7 seconds.
FS_REGISTER_RECORD(ParticleBurst) {
  type.Field("time", &ParticleBurst::time)
      .Field("minCount", &ParticleBurst::minCount)
      .Field("maxCount", &ParticleBurst::maxCount)
      .Field("cycles", &ParticleBurst::cycles)
      .Field("repeatInterval", &ParticleBurst::repeatInterval);
}
FS_REGISTER_RECORD(ParticleMainModule) {
  // Names the values of the simulationSpace field below. An enumerator added to the C++ type needs
  // an entry here too, before data can name it.
  type.Enum<ParticleSimulationSpace>({{"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}});
  type.Field("duration", &ParticleMainModule::duration)
      .Field("looping", &ParticleMainModule::looping)
      .Field("playOnAwake", &ParticleMainModule::playOnAwake)
      .Field("startLifetime", &ParticleMainModule::startLifetime)
      .Field("startSpeed", &ParticleMainModule::startSpeed)
      .Field("startSize", &ParticleMainModule::startSize)
      .Field("startColor", &ParticleMainModule::startColor)
      .Field("gravityModifier", &ParticleMainModule::gravityModifier)
      .Field("simulationSpace", &ParticleMainModule::simulationSpace)
      .Field("simulationSpeed", &ParticleMainModule::simulationSpeed)
      .Field("maxParticles", &ParticleMainModule::maxParticles);
}
// `bursts` is a list of ParticleBurst, whose fields are registered above.
FS_REGISTER_RECORD(ParticleEmissionModule) {
  type.Field("enabled", &ParticleEmissionModule::enabled)
      .Field("rateOverTime", &ParticleEmissionModule::rateOverTime)
      .Field("bursts", &ParticleEmissionModule::bursts);
}
FS_REGISTER_RECORD(ParticleShapeModule) {
  // The None shape is a value of its own, separate from the module's `enabled` flag, and data can
  // set either.
  type.Enum<ParticleShape>({{"None", ParticleShape::None}, {"Cone", ParticleShape::Cone}, {"Sphere", ParticleShape::Sphere}});
  type.Field("enabled", &ParticleShapeModule::enabled)
      .Field("shape", &ParticleShapeModule::shape)
      .Field("angle", &ParticleShapeModule::angle)
      .Field("radius", &ParticleShapeModule::radius);
}
FS_REGISTER_RECORD(ParticleColorOverLifetimeModule) {
  type.Field("enabled", &ParticleColorOverLifetimeModule::enabled).Field("color", &ParticleColorOverLifetimeModule::color);
}
// All fields are registered whatever the mode, though the two scales matter to Stretch and the
// mesh name to Mesh.
FS_REGISTER_RECORD(ParticleRendererSettings) {
  type.Enum<ParticleRenderMode>(
      {{"Billboard", ParticleRenderMode::Billboard}, {"Stretch", ParticleRenderMode::Stretch}, {"Mesh", ParticleRenderMode::Mesh}});
  type.Field("renderMode", &ParticleRendererSettings::renderMode)
      .Field("lengthScale", &ParticleRendererSettings::lengthScale)
      .Field("velocityScale", &ParticleRendererSettings::velocityScale)
      .Field("mesh", &ParticleRendererSettings::mesh);
}

// The component lists the five modules as its own fields, so they sit beside the seed settings
// without a ParticleSystemSettings level between.
FS_REGISTER_COMPONENT(ParticleSystem) {
  type.Field("main", &ParticleSystem::main)
      .Field("emission", &ParticleSystem::emission)
      .Field("shape", &ParticleSystem::shape)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("renderer", &ParticleSystem::renderer)
      .Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed)
      .Field("randomSeed", &ParticleSystem::randomSeed);
  // Registered as an operation rather than a field: it names an action to run, not a value to
  // store.
  type.Operation("Play", &ParticleSystem::Play);
}

}  // namespace fs
