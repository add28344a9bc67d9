/*
 * Keeps the enabled listeners in the order they were enabled, so current() can take the last one,
 * and turns a source's position into left and right gains. The list holds Refs, and both current()
 * and OnDisable drop those that have gone empty. Volume and pause aren't stored here; they pass
 * straight through to the shared mixer.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/Transform.h"

namespace fs {
namespace {
std::vector<Ref<AudioListener>>& Enabled() {
  static std::vector<Ref<AudioListener>> list;
  return list;
}
}  // namespace

AudioListener* AudioListener::current() {
  auto& list = Enabled();
  std::erase_if(list, [](const Ref<AudioListener>& r) { return !r; });  // destroyed without OnDisable
  return list.empty() ? nullptr : list.back().Get();
}

float AudioListener::volume() { return Mixer::Shared().masterGain(); }
void AudioListener::SetVolume(float volume) { Mixer::Shared().SetMasterGain(volume); }

bool AudioListener::pause() { return Mixer::Shared().suspended(); }
void AudioListener::SetPause(bool paused) { Mixer::Shared().SetSuspended(paused); }

void AudioListener::OnEnable() { Enabled().push_back(Ref<AudioListener>(this)); }

void AudioListener::OnDisable() {
  auto& list = Enabled();
  std::erase_if(list, [this](const Ref<AudioListener>& r) { return r.Get() == this || !r; });
}

AudioListener::Gains AudioListener::GainsFor(Vector3 position, float minDistance, float maxDistance) const {
  // Rotation only: a scaled camera must not change what is heard.
  const Vector3 local = transform().InverseTransformDirection(position - transform().position());
  const float distance = std::sqrt(local.x * local.x + local.y * local.y + local.z * local.z);
  const float minD = std::max(minDistance, 1e-3f);
  const float maxD = std::max(maxDistance, minD);
  const float attenuation = minD / std::clamp(distance, minD, maxD);
  const float pan = distance > 1e-6f ? std::clamp(local.x / distance, -1.0f, 1.0f) : 0.0f;
  // Panning only lowers the far side. With minDistance 1, a source 4 units straight to the right
  // gives attenuation 0.25 and pan 1, so left is 0 and right 0.25.
  return {attenuation * std::min(1.0f, 1.0f - pan), attenuation * std::min(1.0f, 1.0f + pan)};
}

}  // namespace fs
