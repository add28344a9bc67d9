// RigDemo: works the rig by itself, for the demo scene and the benchmark: charges the bolt, sets the
// selector to automatic and fires a round every `interval` seconds; an emptied magazine is refilled
// and the bolt charged again, so cases keep flying.
#pragma once

#include "platform/core/Component.h"

namespace fs {

class Gun;

class RigDemo final : public Component {
  FS_COMPONENT(RigDemo)

 public:
  float interval = 0.3f;    // seconds between shots
  float startDelay = 0.2f;  // before the first charge
  float timeScale = 1;      // below 1: the demo plays in slow motion, brass tumbling as it flies

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Charge(Gun& gun);
  float _wait = -1;
  float _previousTimeScale = -1;  // restored when the demo goes
  bool _charging = false;
};

}  // namespace fs
