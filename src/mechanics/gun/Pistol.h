// Pistol: a gun with a magazine whose slide is the bolt carrier and whose external hammer is cocked
// by the slide. Drawing the slide turns the hammer back; while the slide holds a cartridge it only
// cocks it further, without one the hammer follows the slide both ways. A shot lets the hammer fall
// first and fires when it has landed.
#pragma once

#include <string>

#include "mechanics/gun/GunWithMagazine.h"

namespace fs {

class Pistol : public GunWithMagazine {
  FS_COMPONENT(Pistol)

 public:
  struct HammerDetails {
    Ref<Transform> hammerTrans;
    Ref<Transform> minPoint, maxPoint;  // world rotations: hammer down, fully cocked
    Vector2 startAndEndNormalizedOfBoltCarrier{0.1f, 0.6f};  // the slide cocks the hammer between these
  };
  static constexpr float kHammerFallDegreesPerSecond = 400;

  Pistol() = default;
  Pistol(const Pistol&) = default;
  ~Pistol() override;

  HammerDetails _hammerDetails;

  // Not loaded: nothing happens and onFinished is never called, so an automatic chain ends here.
  // Loaded: the hammer falls to its down attitude, then the shot.
  void ShootTheBullet(std::function<void()> onFinished) override;
  // Degrees the hammer stands back from its down attitude.
  float HammerAngle() const;
  bool hammerFalling() const { return static_cast<bool>(_hammerFall); }
  // "down", "part" (cocked part of the way) or "cocked"; each change is traced as a `hammer` event.
  const char* HammerState() const;

  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  static constexpr float kHammerRestDegrees = 0.5f;  // this close to an end attitude counts as there
  void OnSlideMoved(float normalized);
  void TraceHammer();
  std::string _tracedHammerState = "down";
  bool _slideSubscribed = false;
  Ref<TransformRoutine> _hammerFall;
};

}  // namespace fs
