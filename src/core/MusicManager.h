// MusicManager: the background music, on while the "music" setting is 1. It fades out when paused
// and back in when resumed. Without a configured source it plays the generated music loop.
#pragma once

#include <memory>

#include "core/Singleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Routine.h"

namespace fs {

class MusicManager : public Singleton<MusicManager> {
  FS_COMPONENT(MusicManager)

 public:
  Ref<AudioSource> backgroundMusic;

  static MusicManager* instance() { return Instance(); }
  void Init();
  void PlayMusic();
  void SetVolume(float volume);
  float volume() const;
  void PauseMusic();
  void ResumeMusic();
  bool isInit() const { return _isInit; }

 protected:
  void OnInit() override;
  void Start() override { Init(); }

 private:
  Routine FadeOut();
  Routine FadeIn();
  AudioSource* source() const { return backgroundMusic.Get(); }
  bool _isInit = false;
  RoutineHandle _fade{};
  static inline std::unique_ptr<AudioClip> s_generated;
};

}  // namespace fs
