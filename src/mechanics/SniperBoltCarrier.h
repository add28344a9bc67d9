// SniperBoltCarrier: a bolt action. The handle is turned up before it can slide and turned down
// before the rifle can fire; it stays where the finger leaves it.
#pragma once

#include <memory>

#include "mechanics/BoltCarrier.h"
#include "motion/InteractionDetector.h"

namespace fs {

class SniperBoltCarrier final : public BoltCarrier {
  FS_COMPONENT(SniperBoltCarrier)

 public:
  enum class HandleLockState : int { NONE = 0, LOCKED = 1, UNLOCKED = 2 };

  SniperBoltCarrier() = default;
  SniperBoltCarrier(const SniperBoltCarrier&) = default;
  ~SniperBoltCarrier() override;

  Vector2 minAndMaxHandleAngle;               // local z angle turned down (x) and up (y)
  Vector2 lockAndUnLockNormalizedOfHandleRot;  // below x locked, above y unlocked
  float maxUnLockableNormalizedOfHandle = 0.01f;
  Ref<Transform> rotDirectionTransform;  // reference of the turning drag axis
  TransformDirection rotDirection = TransformDirection::UP;
  Ref<AudioClip> boltUpSound, boltDownSound;
  bool playOnceSoundz = true;

  float normalizedOnHandleRotation() const;
  HandleLockState handleLockState() const;
  bool loaded() const override;
  Vector3 handleRotateMoveDirection() const;

  void SetEnableInteraction(bool enable) override;
  void SetInteractionProvider(IInteractionProvider* provider) override;
  void OnDetectLinearMove(Vector3 delta) override;
  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  void Init() override;
  void OnDetectorInteractionEnd(IInteractable* interactable) override;

 private:
  void OnTurn(Vector3 move);
  float handleAngle() const;
  NotCopied<std::unique_ptr<LinerInteractionDetector>> _linerDetectorForRotation;
};

}  // namespace fs
