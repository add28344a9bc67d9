// GunWithoutMagazine: a gun with an internal feed loaded a few cartridges at a time (Reload).
#pragma once

#include <functional>

#include "mechanics/gun/Gun.h"

namespace fs {

class GunWithoutMagazine : public Gun {
  FS_COMPONENT(GunWithoutMagazine)

 public:
  GunWithoutMagazine() = default;
  GunWithoutMagazine(const GunWithoutMagazine&) = default;

  Ref<AudioSource> ammoInSound;
  float ammoInDelay = 0.65f;  // seconds into the reload clip where the cartridges go in

  virtual bool AbleToReload() const { return _currentMode == Mode::NONE; }
  // With room in the feed: loads its reload amount, plays the clip, then onFinished(true);
  // full: onFinished(false) at once, nothing changes.
  void Reload(std::function<void(bool)> onFinished);

 protected:
  void ReloadFinished() override;

 private:
  std::function<void(bool)> _onReloadCallback;
};

}  // namespace fs
