/*
 * Plays one looping source according to the stored setting and fades its volume around pauses.
 * OnInit makes sure a source exists, then Init, run from Start, begins playback once. PauseMusic
 * and ResumeMusic share _fade, so starting one fade stops the other and two never pull at the
 * volume together.
 */
#include "core/MusicManager.h"

#include "persistence/DataManager.h"
#include "persistence/Keys.h"
#include "platform/audio/SoundCache.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

void MusicManager::OnInit() {
  if (backgroundMusic.Get()) return;
  // The clip is static and kept after loading: the source holds a bare pointer to it, and a later
  // manager can reuse it.
  if (!s_generated) s_generated = SoundCache::Load("music_loop");
  AudioSource& s = sceneObject().AddComponent<AudioSource>();
  s.playOnAwake = false;
  s.loop = true;
  s.clip = s_generated.get();
  backgroundMusic = &s;
}

void MusicManager::Init() {
  if (_isInit) return;
  _isInit = true;
  PlayMusic();
}

void MusicManager::PlayMusic() {
  AudioSource* s = source();
  if (!s) return;
  if (DataManager::GetInt(DataKeys::Music.name, DataKeys::Music.def) == 1)
    s->Play();
  else
    s->Stop();
}

void MusicManager::SetVolume(float v) {
  if (AudioSource* s = source()) s->volume = Mathf::Clamp01(v);
}
float MusicManager::volume() const {
  AudioSource* s = source();
  return s ? s->volume : 0.0f;
}

void MusicManager::PauseMusic() {
  AudioSource* s = source();
  if (!s || !s->isPlaying()) return;
  StopRoutine(_fade);
  _fade = StartRoutine(FadeOut());
}

void MusicManager::ResumeMusic() {
  AudioSource* s = source();
  // The exact comparison works because FadeOut ends by setting the volume to 0 itself.
  if (!s || s->volume != 0) return;
  s->UnPause();
  StopRoutine(_fade);
  _fade = StartRoutine(FadeIn());
}

Routine MusicManager::FadeOut() {
  while (volume() > 0.1f) {
    // Each frame takes off a share equal to the frame time: at 0.02 s, 1 becomes 0.98, then
    // 0.9604. The steps shrink with the volume, so the loop stops at 0.1, after about 2.3 s from
    // full volume.
    SetVolume(Mathf::Lerp(volume(), 0, Time::deltaTime()));
    co_await NextFrame{};
  }
  SetVolume(0);
  if (AudioSource* s = source()) s->Pause();
}

// The approach toward 1 is asymptotic; the last hundredth is snapped so the routine ends.
Routine MusicManager::FadeIn() {
  while (volume() < 0.99f) {
    SetVolume(Mathf::Lerp(volume(), 1, Time::deltaTime()));
    co_await NextFrame{};
  }
  SetVolume(1);
}

FS_REGISTER_COMPONENT(MusicManager) {
  type.Operation("PlayMusic", &MusicManager::PlayMusic)
      .Operation("PauseMusic", &MusicManager::PauseMusic)
      .Operation("ResumeMusic", &MusicManager::ResumeMusic)
      .Operation("SetVolume", &MusicManager::SetVolume);
}

}  // namespace fs
