/*
 * Runs the play, pause and stop state of a source and mirrors it to the shared mixer. Each voice
 * carries its own frame position beside a mixer id: LateUpdate moves the positions on, drops the
 * voices that have ended and pushes gains, pitch and pause to the mixer for the rest. No playback
 * position is read back from the mixer, so these positions decide when a clip ends. Play's voice
 * sits at the front of the list while hasMain is set, with one-shots behind it, and a pending
 * delay and a main voice never exist together.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace fs {
namespace {
// A NaN would pass straight through std::clamp, so NaN and infinities become lo: a volume of NaN
// is heard as 0.
float Clamped(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; }
}  // namespace

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnApplicationPause(bool paused) { AudioListener::SetPause(paused); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source");
    return;
  }
  StopMain();
  _playback.paused = false;
  if (clip && clip->samples() > 0) StartMain(0);
}

void AudioSource::PlayDelayed(float seconds) {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source");
    return;
  }
  StopMain();
  _playback.paused = false;
  if (!clip || clip->samples() == 0) return;
  // Written as a negated test so that NaN starts at once too, as zero and negative delays do.
  if (!(seconds > 0.0f)) {
    StartMain(0);
    return;
  }
  _playback.delayed = true;
  _playback.delay = seconds;
  _playback.delaySetInFrame = Time::frameCount();
}

void AudioSource::PlayOneShot(const AudioClip* oneShotClip, float volumeScale) {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source");
    return;
  }
  if (!oneShotClip) {
    Debug::LogWarning("PlayOneShot was called with a null AudioClip.");
    return;
  }
  if (oneShotClip->samples() == 0) return;
  Voice v;
  v.data = oneShotClip->shared();
  v.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
  v.startedInFrame = Time::frameCount();
  _playback.voices.push_back(v);
  Voice& added = _playback.voices.back();
  // Start is given default settings; Push follows at once with the real gains, pitch and pause, so
  // a one-shot added while paused is held.
  added.mixerId = Mixer::Shared().Start(added.data, {});
  Push(added);
}

void AudioSource::StartMain(double startFrame) {
  Voice v;
  v.data = clip->shared();
  v.frame = startFrame;
  v.loop = loop;
  v.startedInFrame = Time::frameCount();
  // There must be no main voice yet, and the clip must have samples. The insert shifts one-shots
  // back by one and may reallocate, so the reference is taken only afterwards.
  _playback.voices.insert(_playback.voices.begin(), v);
  _playback.hasMain = true;
  Voice& main = _playback.voices.front();
  main.mixerId = Mixer::Shared().Start(main.data, {}, startFrame);
  Push(main);
}

void AudioSource::StopMain() {
  _playback.delayed = false;
  if (!_playback.hasMain) return;
  Mixer::Shared().Stop(_playback.voices.front().mixerId);
  _playback.voices.erase(_playback.voices.begin());
  _playback.hasMain = false;
}

void AudioSource::Pause() {
  _playback.paused = true;
  for (const auto& v : _playback.voices) Push(v);
}

void AudioSource::UnPause() {
  if (!_playback.paused) return;
  _playback.paused = false;
  for (const auto& v : _playback.voices) Push(v);
}

void AudioSource::Stop() {
  for (const auto& v : _playback.voices) Mixer::Shared().Stop(v.mixerId);
  _playback.voices.clear();
  _playback.hasMain = false;
  _playback.delayed = false;
  _playback.paused = false;
}

bool AudioSource::isPlaying() const {
  return !_playback.paused && (_playback.delayed || !_playback.voices.empty());
}

float AudioSource::time() const {
  if (!_playback.hasMain) return 0.0f;
  const Voice& v = _playback.voices.front();
  return static_cast<float>(v.frame / v.data->frequency);
}

void AudioSource::SetTime(float seconds) {
  if (!_playback.hasMain) return;
  Voice& v = _playback.voices.front();
  // Stops at the last frame, not one past it, so seeking beyond the end doesn't make Ended true by
  // itself: 1000 frames allow 0 to 999.
  const double last = static_cast<double>(v.data->frames() - 1);
  v.frame = std::clamp(static_cast<double>(Clamped(seconds, 0.0f, 1e9f)) * v.data->frequency, 0.0, last);
  Mixer::Shared().Seek(v.mixerId, v.frame);
}

void AudioSource::Advance(Voice& v, double seconds) const {
  v.frame += seconds * Clamped(pitch, 0.0f, 3.0f) * v.data->frequency;
  const auto n = static_cast<double>(v.data->frames());
  // Keeps the overshoot: frame 1010 of a 1000-frame loop becomes 10, and a step longer than the
  // clip wraps as well.
  if (v.loop && v.frame >= n) v.frame = std::fmod(v.frame, n);
}

bool AudioSource::Ended(const Voice& v) const {
  return !v.loop && v.frame >= static_cast<double>(v.data->frames());
}

void AudioSource::Push(const Voice& v) const {
  Mixer::VoiceSettings s;
  const float gain = mute ? 0.0f : Clamped(volume, 0.0f, 1.0f) * v.volumeScale;
  s.gainLeft = s.gainRight = gain;
  const float blend = Clamped(spatialBlend, 0.0f, 1.0f);
  if (blend > 0.0f) {
    if (const AudioListener* listener = AudioListener::current()) {
      const auto g = listener->GainsFor(transform().position(), minDistance, maxDistance);
      s.gainLeft *= (1.0f - blend) + blend * g.left;
      s.gainRight *= (1.0f - blend) + blend * g.right;
    }
  }
  s.pitch = Clamped(pitch, 0.0f, 3.0f);
  s.loop = v.loop;
  s.paused = _playback.paused;
  Mixer::Shared().Update(v.mixerId, s);
}

void AudioSource::LateUpdate() {
  const int64_t now = Time::frameCount();
  const double dt = Time::unscaledDeltaTime();
  auto& p = _playback;
  if (p.hasMain) p.voices.front().loop = loop;  // switching loop off lets the clip end
  if (!p.paused && !AudioListener::pause()) {
    // A voice started during this frame has not played any of it yet.
    for (auto& v : p.voices)
      if (v.startedInFrame != now) Advance(v, dt);
    if (p.delayed && p.delaySetInFrame != now) {
      p.delay -= dt;
      if (p.delay <= 0) {
        // With 0.010 s of delay left and a 0.016 s frame, the clip starts 0.006 s in, so the start
        // doesn't slip to the frame boundary.
        const double late = -p.delay;
        p.delayed = false;
        if (clip && clip->samples() > 0) {  // the clip may have been taken away meanwhile
          StartMain(0);
          Voice& main = p.voices.front();
          Advance(main, late);  // the part of this frame after the delay ran out
          Mixer::Shared().Seek(main.mixerId, main.frame);
          if (Ended(main)) StopMain();
        }
      }
    }
    // Backwards, so an erase only moves voices already looked at. The main voice is index 0, which
    // is why only that index clears hasMain.
    for (size_t i = p.voices.size(); i-- > 0;) {
      if (!Ended(p.voices[i])) continue;
      Mixer::Shared().Release(p.voices[i].mixerId);
      p.voices.erase(p.voices.begin() + static_cast<std::ptrdiff_t>(i));
      if (i == 0 && p.hasMain) p.hasMain = false;
    }
  }
  for (const auto& v : p.voices) Push(v);
  // A paused source isn't playing either, hence the extra test: pausing must not destroy the
  // object.
  if (p.destroyWhenDone && !isPlaying() && !p.paused) Destroy(&sceneObject());
}

AudioSource* AudioSource::PlayClipAtPoint(const AudioClip* clip, Vector3 position, float volume) {
  if (!clip) {
    Debug::LogWarning("PlayClipAtPoint was called with a null AudioClip.");
    return nullptr;
  }
  SceneObject& object = SceneObject::Create("One shot audio");
  object.transform().SetPosition(position);
  auto& source = object.AddComponent<AudioSource>();
  // Set after AddComponent, so an OnEnable run while the component is being added finds no clip;
  // the Play below starts it. An empty clip leaves no voice, and LateUpdate then destroys the
  // object.
  source.clip = clip;
  source.volume = volume;
  source.spatialBlend = 1.0f;
  source._playback.destroyWhenDone = true;
  source.Play();
  return &source;
}

}  // namespace fs
