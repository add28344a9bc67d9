// AudioSource: plays clips from a scene object. Its playback state (isPlaying, time, delays,
// one-shots) follows the frame loop's unscaled time, so it is the same with or without a device;
// the mixer voices it owns are what is heard. Pitch scales the playback rate: 2 plays an octave
// higher in half the time. Disabling or destroying the source stops it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace fs {

class AudioSource final : public Component {
  FS_COMPONENT(AudioSource)
 public:
  Ref<AudioClip> clip;
  float volume = 1.0f;  // 0...1
  float pitch = 1.0f;   // 0...3
  bool loop = false;
  bool playOnAwake = true;  // plays `clip` whenever the source becomes enabled
  bool mute = false;
  float spatialBlend = 0.0f;  // 0: heard as is; 1: attenuated and panned by the listener
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  // Plays `clip` from its start, replacing what Play/PlayDelayed started (one-shots go on).
  void Play();
  // As Play, after `seconds`; isPlaying is already true while the delay runs.
  void PlayDelayed(float seconds);
  // Plays `oneShotClip` once over whatever plays, at volume × volumeScale, with this source's pitch.
  void PlayOneShot(const AudioClip* oneShotClip, float volumeScale = 1.0f);
  void Pause();    // everything this source plays holds where it is
  void UnPause();  // continues after Pause
  void Stop();     // ends everything, including one-shots and a pending delay

  bool isPlaying() const;  // something plays and the source is not paused
  float time() const;      // position in `clip` of what Play started, seconds
  void SetTime(float seconds);

  // Plays `clip` from a temporary object at `position` that destroys itself when the clip has
  // played; returns its source, or nullptr (with a warning) when the clip is missing.
  static AudioSource* PlayClipAtPoint(const AudioClip* clip, Vector3 position, float volume = 1.0f);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;
  // Sound holds while the app is in the background, even in a scene without a listener.
  void OnApplicationPause(bool paused) override;

 private:
  struct Voice {
    std::shared_ptr<const ClipData> data;
    uint64_t mixerId = 0;
    double frame = 0;  // position in clip frames
    float volumeScale = 1.0f;
    bool loop = false;
    int64_t startedInFrame = 0;
  };
  // Runtime state: an instantiated copy starts silent, never sharing this source's voices.
  struct Playback {
    std::vector<Voice> voices;  // [0] is Play's voice when hasMain
    bool hasMain = false;
    bool delayed = false;
    double delay = 0;
    int64_t delaySetInFrame = 0;
    bool paused = false;
    bool destroyWhenDone = false;
    Playback() = default;
    Playback(const Playback&) {}
    Playback& operator=(const Playback&) { return *this; }
  };

  void StartMain(double startFrame);
  void StopMain();
  void Advance(Voice& v, double seconds) const;
  void Push(const Voice& v) const;
  bool Ended(const Voice& v) const;

  Playback _playback;
};

}  // namespace fs
