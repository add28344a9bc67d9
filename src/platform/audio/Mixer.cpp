/*
 * Keeps a list of playing voices and sums them into interleaved stereo on request. Control calls
 * and Render may come from different threads, so both take the one mutex, and a control call only
 * records a target or marks a voice. Render carries the change out: it ramps gains, advances
 * positions, plays stop fades and finally drops finished voices. Whether something pulls decides
 * how Stop and Release end a voice, since without Render calls nothing would ever finish.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace fs {
namespace {
// NaN and infinity are replaced before clamping, so an infinite pitch becomes 1, not 3, and a NaN
// gain becomes silence. Bad values would otherwise spread into the position and the mix.
Mixer::VoiceSettings Sanitised(Mixer::VoiceSettings s) {
  auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
  s.gainLeft = std::max(0.0f, finite(s.gainLeft, 0.0f));
  s.gainRight = std::max(0.0f, finite(s.gainRight, 0.0f));
  s.pitch = std::clamp(finite(s.pitch, 1.0f), 0.0f, 3.0f);
  return s;
}
}  // namespace

Mixer::Mixer(int outputRate) : _outputRate(outputRate > 0 ? outputRate : 44100) {}

Mixer& Mixer::Shared() {
  static Mixer mixer;
  return mixer;
}

Mixer::VoiceId Mixer::Start(std::shared_ptr<const ClipData> clip, const VoiceSettings& settings, double startFrame) {
  if (!clip || clip->frames() == 0) return 0;
  const VoiceSettings s = Sanitised(settings);
  std::lock_guard lock(_mutex);
  // Pre-increment makes the first id 1, leaving 0 free to mean "no voice".
  const VoiceId id = ++_nextId;
  // The applied gains start equal to the target, so a new voice has no ramp-in. The voice shares
  // ownership of the clip, which stays alive until the voice is erased.
  _voices.push_back({id, std::move(clip), std::max(0.0, startFrame), s, s.gainLeft, s.gainRight});
  return id;
}

void Mixer::Update(VoiceId id, const VoiceSettings& settings) {
  if (id == 0) return;
  const VoiceSettings s = Sanitised(settings);
  std::lock_guard lock(_mutex);
  for (auto& v : _voices)
    if (v.id == id) v.target = s;
}

void Mixer::Seek(VoiceId id, double frame) {
  if (id == 0) return;
  std::lock_guard lock(_mutex);
  for (auto& v : _voices)
    if (v.id == id) v.position = std::max(0.0, frame);
}

void Mixer::Stop(VoiceId id) {
  if (id == 0) return;
  std::lock_guard lock(_mutex);
  for (auto& v : _voices) {
    if (v.id != id) continue;
    v.id = 0;  // no longer reachable by its owner
    // Render skips paused voices, so a fade on one would never advance; it is dropped at once, as
    // is any voice when nothing pulls.
    v.fadeLeft = _hasConsumer && !v.target.paused ? kStopFade : 0;
  }
  std::erase_if(_voices, [](const Voice& v) { return v.fadeLeft == 0; });
}

void Mixer::Release(VoiceId id) {
  if (id == 0) return;
  std::lock_guard lock(_mutex);
  if (!_hasConsumer) {
    std::erase_if(_voices, [id](const Voice& v) { return v.id == id; });
    return;
  }
  // Clearing the loop lets the voice run to the clip's end, where Render drops it.
  for (auto& v : _voices)
    if (v.id == id) v.target.loop = false;
}

void Mixer::SetHasConsumer(bool consumer) {
  std::lock_guard lock(_mutex);
  _hasConsumer = consumer;
}

void Mixer::StopAll() {
  std::lock_guard lock(_mutex);
  _voices.clear();
}

bool Mixer::IsActive(VoiceId id) const {
  if (id == 0) return false;
  std::lock_guard lock(_mutex);
  return std::any_of(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; });
}

size_t Mixer::voiceCount() const {
  std::lock_guard lock(_mutex);
  // Voices in their stop fade have fadeLeft of 0 or more and are not counted, though they still
  // sound.
  return static_cast<size_t>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.fadeLeft < 0; }));
}

void Mixer::SetMasterGain(float gain) {
  std::lock_guard lock(_mutex);
  _masterGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
}

float Mixer::masterGain() const {
  std::lock_guard lock(_mutex);
  return _masterGain;
}

void Mixer::SetSuspended(bool suspended) {
  std::lock_guard lock(_mutex);
  _suspended = suspended;
}

bool Mixer::suspended() const {
  std::lock_guard lock(_mutex);
  return _suspended;
}

// Outside the clip a looping voice wraps and others read silence: with 1000 frames, frame -1 reads
// 999 when looping, else 0. A mono clip gives its only channel to both sides.
float Mixer::Sample(const ClipData& clip, int64_t frame, int channel, bool loop) {
  const int64_t n = clip.frames();
  if (frame < 0 || frame >= n) {
    if (!loop) return 0.0f;
    frame %= n;
    if (frame < 0) frame += n;
  }
  return clip.samples[static_cast<size_t>(frame * clip.channels + std::min(channel, clip.channels - 1))];
}

void Mixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  std::lock_guard lock(_mutex);
  _hasConsumer = true;
  // The buffer is already zeroed, and returning here leaves positions, ramps and fades untouched.
  if (_suspended) return;
  for (auto& v : _voices) {
    if (v.target.paused) continue;
    const ClipData& clip = *v.clip;
    const int64_t n = clip.frames();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz output steps by 0.5.
    const double step = static_cast<double>(v.target.pitch) * clip.frequency / _outputRate;
    const float dl = (v.target.gainLeft - v.gainLeft) / static_cast<float>(frames);
    const float dr = (v.target.gainRight - v.gainRight) / static_cast<float>(frames);
    // A whole position with step 1 stays whole for the block, so samples are copied without
    // interpolation.
    const bool exact = step == 1.0 && v.position == std::floor(v.position);
    for (int f = 0; f < frames; ++f) {
      if (v.position >= static_cast<double>(n)) {
        if (!v.target.loop) break;
        // Keeps the fraction past the end, so loops stay in time: 100.5 in a 100-frame clip
        // becomes 0.5.
        v.position = std::fmod(v.position, static_cast<double>(n));
      }
      const auto i = static_cast<int64_t>(v.position);
      const float t = static_cast<float>(v.position - static_cast<double>(i));
      float s[2];
      for (int c = 0; c < 2; ++c) {
        if (exact) {
          s[c] = Sample(clip, i, c, v.target.loop);
          continue;
        }
        const float y0 = Sample(clip, i - 1, c, v.target.loop), y1 = Sample(clip, i, c, v.target.loop);
        const float y2 = Sample(clip, i + 1, c, v.target.loop), y3 = Sample(clip, i + 2, c, v.target.loop);
        // 4-point, 3rd-order Hermite: smooth enough that resampled clicks and tones stay clean.
        const float c1 = 0.5f * (y2 - y0);
        const float c2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
        const float c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);
        s[c] = ((c3 * t + c2) * t + c1) * t + y1;
      }
      v.gainLeft += dl;
      v.gainRight += dr;
      float fade = 1.0f;
      if (v.fadeLeft >= 0) {
        if (v.fadeLeft == 0) break;
        // Counts 256 down to 0 across as many blocks as needed, scaling by 255/256 first and 0
        // last.
        fade = static_cast<float>(--v.fadeLeft) / kStopFade;
      }
      out[2 * f] += s[0] * v.gainLeft * fade * _masterGain;
      out[2 * f + 1] += s[1] * v.gainRight * fade * _masterGain;
      v.position += step;
    }
    // Removes the ramp's rounding error, and completes it when the voice broke off early.
    v.gainLeft = v.target.gainLeft;
    v.gainRight = v.target.gainRight;
  }
  std::erase_if(_voices, [](const Voice& v) {
    return v.fadeLeft == 0 || (!v.target.loop && v.position >= static_cast<double>(v.clip->frames()));
  });
}

}  // namespace fs
