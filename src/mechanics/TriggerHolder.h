// TriggerHolder: the trigger. A rotating trigger turns about its pivot, a sliding one moves along a
// line. It reports when its travel passes the firing point, when it falls back below it, and when it
// has sprung back to rest after the finger left; the gun fires on these reports.
#pragma once

#include <memory>
#include <vector>

#include "mechanics/NotCopied.h"
#include "motion/Interaction.h"
#include "motion/InteractionDetector.h"
#include "motion/TransformRoutine.h"
#include "motion/Utils.h"
#include "platform/core/Component.h"
#include "platform/data/DataChecked.h"

namespace fs {

class TriggerHolder final : public Component, public IInteractable, public DataChecked {
  FS_COMPONENT(TriggerHolder)

 public:
  TriggerHolder() = default;
  TriggerHolder(const TriggerHolder&) = default;
  ~TriggerHolder() override;

  Event<> OnTriggerActivated, OnTriggerDeActivated, OnTriggerReturned;

  // ---- configured ----
  Ref<Transform> triggerTransform;  // the blade; the pivot of a rotating trigger
  Ref<SceneObject> touchableGO;
  Vector2 minAndMaxLocalAngle;  // rest and fully pulled local x angle, degrees
  float minShootActivateNormalized = 0.5f;
  TransformDirection direction = TransformDirection::RIGHT;
  bool _rotate = true;
  Ref<Transform> _minPoint, _maxPoint;  // rest and pulled positions of a sliding trigger

  // ---- IInteractable ----
  IInteractionProvider* interactionProvider() const override { return _interactionProvider; }
  void SetInteractionProvider(IInteractionProvider* provider) override;
  bool isInInteraction() const override;
  bool enableInteraction() const override { return _enableInteraction; }
  void SetEnableInteraction(bool enable) override;

  // ---- derived ----
  float NormalizedTrigger() const;
  // The blade's local x angle, unwrapped around the configured range (a rest angle of 0 reads 0, not 359.99).
  float currentAngle() const;
  Vector3 MoveDirection() const;
  Vector3 triggerPivot() const { return triggerTransform->position(); }
  Vector3 triggerRotDirection() const;
  IMousePointerProvider* mousePointerProvider() const;
  void SetMousePointerProvider(IMousePointerProvider* provider);
  bool Rotate() const { return _rotate; }
  bool TriggerActivated() const { return _triggerActivated; }

  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  void OnEnable() override { Init(); }

 private:
  void Init();
  IInteractionDetector* detector() const;
  void OnDetectorStart(IInteractable*);
  void OnDetectorEnd(IInteractable*);
  void OnRotate(float delta);
  void OnLinearMove(Vector3 delta);
  void SetAngle(float angle);
  void SetBladePosition(Vector3 world);
  void Evaluate();

  bool inilized = false;
  bool _triggerActivated = false;
  bool _enableInteraction = false;
  IInteractionProvider* _interactionProvider = nullptr;
  NotCopied<std::unique_ptr<AngularInteractionDetector>> angularInteractionDetector;
  NotCopied<std::unique_ptr<LinerInteractionDetector>> _linerInteractionDetector;
  Ref<TransformRoutine> transformRoutine;
};

}  // namespace fs
