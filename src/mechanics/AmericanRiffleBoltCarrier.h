// AmericanRiffleBoltCarrier: the player pulls a separate charging handle, which drags the bolt only
// after a free travel (the engagement distance) and stays forward when the bolt cycles by itself.
#pragma once

#include <memory>

#include "mechanics/BoltCarrier.h"
#include "motion/InteractionDetector.h"

namespace fs {

class AmericanRiffleBoltCarrier final : public BoltCarrier {
  FS_COMPONENT(AmericanRiffleBoltCarrier)

 public:
  // Turns drags on the charging handle into the bolt's linear moves.
  class LinearDetectorViaHandle final : public ILinearInteractionDetector {
   public:
    LinearDetectorViaHandle(IInteractionProvider* provider, Transform* handleOfBoltHandle, Transform* boltHandle,
                            TransformDirection pullRelDirection, AmericanRiffleBoltCarrier* carrier, Transform* minPoint);
    ~LinearDetectorViaHandle() override;

    Ref<Transform> handleOfBoltHandle, boltHandle, minPoint;
    TransformDirection pullRelDirection;
    bool pulledToMove = false;

    IInteractionProvider* interactionProvider() const override { return _inner.interactionProvider(); }
    void SetInteractionProvider(IInteractionProvider* p) override { _inner.SetInteractionProvider(p); }
    bool isInInteraction() const override { return _inner.isInInteraction(); }
    bool enableInteraction() const override { return _inner.enableInteraction(); }
    void SetEnableInteraction(bool e) override { _inner.SetEnableInteraction(e); }
    Vector3 detectDirection() const override { return _inner.detectDirection(); }
    Vector3 pullDirection() const;

   private:
    float engagement() const;
    Vector3 Offset() const;
    void OnInnerMove(Vector3 d);
    void OnBoltHandleMoved(float normalized);

    LinerInteractionDetector _inner;
    Ref<AmericanRiffleBoltCarrier> _boltCarrier;
  };

  AmericanRiffleBoltCarrier() = default;
  AmericanRiffleBoltCarrier(const AmericanRiffleBoltCarrier&) = default;
  // The detector goes first: it reads this carrier's engagement distance.
  ~AmericanRiffleBoltCarrier() override { SetLinearInteractionDetector(nullptr); }

  Ref<Transform> boltHandleOfHandle;          // the charging handle; its object is the one touched
  Ref<Transform> boltHandleOfHandleMinPoint;  // its rest point
  float _maxDFHOHTHIPDirection = 0.08989999f;  // engagement distance

  static AmericanRiffleBoltCarrier* instance();  // the carrier of this kind initialised last

  SceneObject* touchableGO() const override { return boltHandleOfHandle ? &boltHandleOfHandle->sceneObject() : nullptr; }
  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  void Init() override;
};

}  // namespace fs
