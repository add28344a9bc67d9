// RotateController: tap a part to swing it between two rotations (a folding stock, a dust cover).
// Taps count only outside inspect and build modes, and a swing runs to its end before the next.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Routine.h"

namespace fs {

class AudioClip;
class Transform;

class RotateController : public Component {
  FS_COMPONENT(RotateController)

 public:
  static constexpr float kSwingSeconds = 0.4f;

  // Configured.
  Ref<Transform> targetTransform;
  Vector3 startRot, endRot;  // Euler angles
  Ref<AudioClip> clickSound;

  bool rotated() const { return _rotated; }
  bool isRotating() const { return _isRotating; }
  // The tap's effect, once the tap has been found on the target.
  void Swing();

 protected:
  void Start() override;
  void Update() override;

 private:
  Routine SwingRoutine(Quaternion from, Quaternion to);

  bool _rotated = true;
  Quaternion _sRot, _eRot;
  bool _isRotating = false;
};

}  // namespace fs
