// Handle and its kinds: further touchable parts of a model, such as covers and levers. The plain
// Handle only reports touches; MoveHandle slides between two points as it is dragged; RotateHandle
// flips between two attitudes on a tap.
#pragma once

#include <array>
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

class Handle : public Component, public IInteractable, public DataChecked {
  FS_COMPONENT(Handle)

 public:
  Handle() = default;
  Handle(const Handle&) = default;
  ~Handle() override;

  Ref<Transform> handleGo;  // the moving part
  Ref<SceneObject> touchableGO;

  bool isInInteraction() const override;
  IInteractionProvider* interactionProvider() const override { return _interactionProvider; }
  void SetInteractionProvider(IInteractionProvider* provider) override;
  bool enableInteraction() const override { return _enableInteraction; }
  void SetEnableInteraction(bool enable) override;

  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  void OnEnable() override { Init(); }
  virtual void Init() {}
  // The kind's detector, which then carries the drag source; nullptr for the plain handle.
  virtual InteractionDetector* detector() const { return nullptr; }
  void OnDetectorStart(IInteractable*) { OnInteractionStart.Invoke(this); }
  void OnDetectorEnd(IInteractable*) { OnInteractionEnd.Invoke(this); }

  IInteractionProvider* _interactionProvider = nullptr;
  bool _enableInteraction = false;

 private:
  void SubscribeStart(bool on);
  void OnDragStart(SceneObject* touched);
  void OnDragEnd(Vector2 velocity);

  std::weak_ptr<const int> _providerAlive;
  bool _touched = false;
};

class MoveHandle final : public Handle {
  FS_COMPONENT(MoveHandle)

 public:
  MoveHandle() = default;
  MoveHandle(const MoveHandle&) = default;

  Ref<Transform> _minPoint, _maxPoint;
  TransformDirection moveDirection = TransformDirection::BACKWARD;

  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  void Init() override;
  InteractionDetector* detector() const override { return _linearInteractionDetector->get(); }

 private:
  void OnMove(Vector3 delta);
  NotCopied<std::unique_ptr<LinerInteractionDetector>> _linearInteractionDetector;
};

class RotateHandle final : public Handle {
  FS_COMPONENT(RotateHandle)

 public:
  RotateHandle() = default;
  RotateHandle(const RotateHandle&) = default;

  std::array<Vector3, 2> _minRot_maxRot{};  // local Euler angles: [0] rest, [1] turned
  TransformDirection _direction = TransformDirection::RIGHT;
  bool isRotated = false;

  // Throws InvalidOperationException when a detector is already installed or none is given.
  void InstallDetector(std::unique_ptr<AngularInteractionDetector> detector);
  bool turning() const { return static_cast<bool>(transformRoutine); }

 protected:
  void Init() override;
  InteractionDetector* detector() const override { return _angularInteractionDetector->get(); }

 private:
  void OnTap(IInteractable*);
  NotCopied<std::unique_ptr<AngularInteractionDetector>> _angularInteractionDetector;
  Ref<TransformRoutine> transformRoutine;
};

}  // namespace fs
