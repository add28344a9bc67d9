// The audio components as scene data names them, and the generated sounds as assets ("Sounds/shot").
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/audio/SoundCache.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

void ProvideGeneratedSounds(Resources& resources) {
  resources.AddAssetProvider([](std::string_view name) -> std::unique_ptr<DataAsset> {
    // A name shorter than the prefix just fails the comparison, since substr cuts to what is
    // there; past this test, "Sounds/shot" leaves "shot".
    constexpr std::string_view prefix = "Sounds/";
    if (name.substr(0, prefix.size()) != prefix) return nullptr;
    std::string_view sound = name.substr(prefix.size());
    // SoundCache::Load throws for an unknown name, so the name is looked up first and a miss
    // returns null instead.
    for (const std::string& known : GeneratedSounds::Names())
      if (known == sound) return SoundCache::Load(sound);
    return nullptr;
  });
}

// The quoted names are what scene data uses, so renaming one breaks data that refers to it, while
// the C++ member can be renamed freely.
FS_REGISTER_COMPONENT(AudioSource) {
  type.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance);
  type.Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop)
      .Operation("Pause", &AudioSource::Pause)
      .Operation("UnPause", &AudioSource::UnPause);
}

// The empty body registers the type without fields or operations.
FS_REGISTER_COMPONENT(AudioListener) {}

}  // namespace fs
