// Mixer: the voices being heard, mixed into interleaved stereo float frames. The device's callback
// pulls from the shared mixer on the audio thread; headless, nothing pulls and tests render by hand.
// Each voice resamples its clip by pitch × clip rate ÷ output rate (4-point Hermite), so pitch
// changes speed and tone together, and volume, pan and pitch may change while it plays.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace fs {

class Mixer {
 public:
  using VoiceId = uint64_t;
  struct VoiceSettings {
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    float pitch = 1.0f;  // clamped to 0...3; 0 holds the voice still
    bool loop = false;
    bool paused = false;
  };

  explicit Mixer(int outputRate = 44100);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  static Mixer& Shared();  // the one the audio device plays

  int outputRate() const { return _outputRate; }
  // Starts a voice at `startFrame` (clip frames); returns 0 for an empty clip.
  VoiceId Start(std::shared_ptr<const ClipData> clip, const VoiceSettings& settings, double startFrame = 0);
  void Update(VoiceId id, const VoiceSettings& settings);  // unknown or finished ids are ignored
  void Seek(VoiceId id, double frame);
  // Ends a voice; while something pulls, it fades out over a few milliseconds instead of clicking.
  void Stop(VoiceId id);
  // The owner is done with a voice that is ending by itself: it plays out its tail when something
  // pulls from the mixer, and goes at once when nothing does (headless), so voices never pile up.
  void Release(VoiceId id);
  // Set by the device while it pulls; Render sets it too.
  void SetHasConsumer(bool consumer);
  void StopAll();
  bool IsActive(VoiceId id) const;  // started, not stopped, not played out
  size_t voiceCount() const;

  void SetMasterGain(float gain);
  float masterGain() const;
  // Suspended, the output is silent and every voice holds where it is.
  void SetSuspended(bool suspended);
  bool suspended() const;

  // Overwrites `frames` stereo frames; finished voices are dropped.
  void Render(float* interleavedStereo, int frames);

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const ClipData> clip;
    double position;
    VoiceSettings target;
    float gainLeft, gainRight;  // applied; ramps toward target per block so changes do not click
    int fadeLeft = -1;          // frames of a stop's fade-out still to play; -1 while not stopping
  };
  static constexpr int kStopFade = 256;
  static float Sample(const ClipData& clip, int64_t frame, int channel, bool loop);

  const int _outputRate;
  mutable std::mutex _mutex;
  std::vector<Voice> _voices;
  VoiceId _nextId = 0;
  float _masterGain = 1.0f;
  bool _hasConsumer = false;
  bool _suspended = false;
};

}  // namespace fs
