// AudioListener: the ears of the scene, usually on the main camera. 3D sources are attenuated by
// their distance to it and panned by which side of it they are on. With no listener every source
// is heard as a 2D sound, so a scene without a camera still has sound.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace fs {

class AudioListener final : public Component {
  FS_COMPONENT(AudioListener)
 public:
  // The most recently enabled listener that is still enabled; nullptr when there is none.
  static AudioListener* current();
  // Master volume of everything heard (0...1).
  static float volume();
  static void SetVolume(float volume);
  // Holds all sound where it is (the app went to the background); sources keep their state.
  static bool pause();
  static void SetPause(bool paused);

  struct Gains {
    float left = 1.0f, right = 1.0f;
  };
  // Gains for a source at `position` with the given rolloff range, heard by this listener:
  // full volume within minDistance, then minDistance / distance down to the level at maxDistance;
  // linear pan from the listener's right axis, full volume on both sides straight ahead.
  Gains GainsFor(Vector3 position, float minDistance, float maxDistance) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override { SetPause(paused); }
};

}  // namespace fs
