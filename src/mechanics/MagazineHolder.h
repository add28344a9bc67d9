// MagazineHolder: the detachable magazine's side of the gun. The player drags the magazine along its
// withdrawal path; let go short of the leave point it slides back home, past it the magazine drops
// and flies off, and the gun then has it come back refilled (ReloadMagazine).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "mechanics/BulletProviderHolder.h"
#include "mechanics/NotCopied.h"
#include "motion/Interaction.h"
#include "motion/InteractionDetector.h"
#include "motion/TransformPath.h"
#include "motion/TransformRoutine.h"
#include "platform/audio/AudioClip.h"
#include "platform/data/DataChecked.h"

namespace fs {

class Magazine;

class MagazineHolder final : public BulletProviderHolder, public IInteractable, public DataChecked {
  FS_COMPONENT(MagazineHolder)

 public:
  enum class State : int { NONE = 0, INTERACTION = 1, LEAVED = 2, AUTO_MOVING = 3 };

  MagazineHolder() = default;
  MagazineHolder(const MagazineHolder&) = default;
  ~MagazineHolder() override;

  Event<> OnMagazineLeaved;  // dropped and gone
  Event<> OnReturnReturned;  // slid back home

  // ---- configured ----
  Ref<SceneObject> _touchableGO;
  Ref<Transform> moveDirectionTarget;  // optional: the detector's reference transform
  Ref<Transform> magazineHandle;       // the moving carrier; the magazine is its child
  Ref<Transform> magHandleOriginalPoint, magHandleLeavePoint, magHandleMaximumPoint;
  Ref<Transform> magDestroyPoint;
  float magLeaveSpeed = 1.0f;
  Ref<AudioClip> magOutSound, magInSound, magDropSound;
  Ref<SceneObject> magButton;  // optional
  Ref<Transform> magStartRotataion, magEndRotation;
  float whenToPlaySound = 0.8f;

  // ---- IInteractable ----
  IInteractionProvider* interactionProvider() const override { return _interactionProvider; }
  void SetInteractionProvider(IInteractionProvider* provider) override;
  bool isInInteraction() const override { return *_detector && (*_detector)->isInInteraction(); }
  bool enableInteraction() const override { return *_detector ? (*_detector)->enableInteraction() : _enableInteraction; }
  void SetEnableInteraction(bool enable) override;

  State currentState() const { return _currentState; }
  Magazine* magazine() const;
  float LeavePointNormalized() const;
  bool ableToDropMagazine() const;
  Vector3 MoveDirection() const;  // the path direction at the magazine handle
  Quaternion GetMagHandleRotationForProgressPosition(Vector3 position) const;

  // Refills the current source and brings the magazine back to its handle; then onFinished.
  void ReloadMagazine(std::function<void()> onFinished);

  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  void OnEnable() override { Init(); }

 private:
  void Init();
  void OnDetectorStart(IInteractable*);
  void OnDetectorEnd(IInteractable*);
  void OnDetectMove(Vector3 move);
  void SlideBack();
  void Drop();
  void StepButton(Transform* toward);
  void StopRoutine();
  TransformRoutine& NewRoutine();

  bool inilized = false;
  bool _enableInteraction = false;
  State _currentState = State::NONE;
  IInteractionProvider* _interactionProvider = nullptr;
  NotCopied<std::unique_ptr<MultiLinerInteractionDetector>> _detector;
  NotCopied<TransformPath> _transformPath;
  Ref<TransformRoutine> _routine;  // the slide back or the drop in progress
  Ref<SceneObject> _droppedMagazine;
  Vector3 _magazineLocalPosition;
  Quaternion _magazineLocalRotation;
};

}  // namespace fs
