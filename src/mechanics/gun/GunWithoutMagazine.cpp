/*
 * Reloads an internal feed in two halves: Reload fills the provider at once, stores the callback
 * and starts the clip, and ReloadFinished later calls it with true.
 */
#include "mechanics/gun/GunWithoutMagazine.h"

#include "motion/TransformRoutine.h"

namespace fs {

void GunWithoutMagazine::Reload(std::function<void(bool)> onFinished) {
  BulletProviderHolder* h = BulletProvideHolder();
  BulletProvider* p = h ? h->bulletProvider() : nullptr;
  if (!p || p->currentBullets() >= p->maxBullets()) {
    if (onFinished) onFinished(false);
    return;
  }
  SetCurrentMode(Mode::RELOADING);
  p->Reload(-1);
  _onReloadCallback = std::move(onFinished);
  if (AudioSource* s = ammoInSound.Get()) {
    Ref<AudioSource> sound = s;
    TransformRoutine::Create(&sceneObject()).Delay(ammoInDelay, [this, sound] {
      if (AudioSource* a = sound.Get()) {
        a->PlayOneShot(a->clip.Get());
        Trace("sound", "ammo in");
      }
    });
  }
  ReloadAnimation();
}

void GunWithoutMagazine::ReloadFinished() {
  Gun::ReloadFinished();
  // Emptied before the call, so a callback that starts another Reload can store its own without
  // losing it here.
  auto done = std::move(_onReloadCallback);
  _onReloadCallback = nullptr;
  if (done) done(true);
}

}  // namespace fs
