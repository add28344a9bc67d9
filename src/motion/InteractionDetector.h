// InteractionDetector and its three kinds: listen to one drag source, start an interaction when a
// drag starts on the touchable object, and turn each drag delta into world motion along an axis,
// along a varying direction, or about a pivot.
#pragma once

#include <functional>
#include <memory>

#include "motion/Interaction.h"
#include "motion/Utils.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace fs {

// The platform pointer (on a touch screen, the first touch). The input layer installs the live
// source; scripted drags and tests install their own. Without a source it reads (0, 0).
Vector2 PlatformPointerPosition();
void SetPlatformPointerSource(std::function<Vector2()> source);

class InteractionDetector : public virtual IInteractionDetector {
 public:
  InteractionDetector(const InteractionDetector&) = delete;
  InteractionDetector& operator=(const InteractionDetector&) = delete;
  // Leaves every subscription: the source may outlive the detector.
  ~InteractionDetector() override;

  // Taken at construction; taken again from Camera::main() only when unset or destroyed, so that a
  // detector made before the scene's camera still works.
  Ref<Camera> MainCamera;

  SceneObject* touchableGO() const { return _touchableGO.Get(); }
  // Falls back to (and keeps) the touchable object's transform when unset or destroyed.
  Transform* targetTransform() const;
  void SetTargetTransform(Transform* target) { _targetTransform = target; }

  IInteractionProvider* interactionProvider() const override;
  // Ignored during an interaction: the current source keeps it until its drag ends.
  void SetInteractionProvider(IInteractionProvider* provider) override;
  bool isInInteraction() const override { return _isInInteraction; }
  bool enableInteraction() const override { return _enableInteraction; }
  // Only the drag start is (un)subscribed: disabling lets a running interaction finish.
  void SetEnableInteraction(bool enable) override;

  void Dispose() { SetInteractionProvider(nullptr); }

 protected:
  InteractionDetector(SceneObject* touchableGO, IInteractionProvider* interactionProvider);

  virtual void OnDragHandler(Vector2 delta) = 0;
  Camera* camera();

  // World point under a screen position at a depth along the camera's forward.
  static Vector3 WorldUnder(const Camera& camera, Vector2 screen, float depth);
  // The finger's world motion for a drag delta, at the depth of `target`; false when nothing moved.
  static bool WorldDrag(const Camera& camera, const Transform& target, Vector2 pointer, Vector2 delta,
                        Vector3& previous, Vector3& current);

 private:
  void OnDragStartHandler(SceneObject* touched);
  void OnDragEndHandler(Vector2 velocity);
  void OnDragEvent(Vector2 delta) { OnDragHandler(delta); }
  void SubscribeDragStart(bool subscribe);
  void LeaveDrag();

  Ref<SceneObject> _touchableGO;
  mutable Ref<Transform> _targetTransform;
  IInteractionProvider* _interactionProvider = nullptr;
  std::weak_ptr<const int> _providerAlive;
  bool _isInInteraction = false;
  bool _enableInteraction = false;
};

// Movement along one axis of the target transform.
class LinerInteractionDetector final : public InteractionDetector, public ILinearInteractionDetector {
 public:
  LinerInteractionDetector(TransformDirection direction, SceneObject* touchableGO,
                           IInteractionProvider* interactionProvider);

  TransformDirection direction;

  Vector3 detectDirection() const override;

 protected:
  void OnDragHandler(Vector2 delta) override;
};

// Movement along whatever direction the delegate gives at the moment of each drag.
class MultiLinerInteractionDetector final : public InteractionDetector {
 public:
  MultiLinerInteractionDetector(SceneObject* touchableGO, IInteractionProvider* interactionProvider,
                                DirectionProviderDelegate directionProvider);

  Event<Vector3> OnDetectMove;
  DirectionProviderDelegate DirectionProvider;

 protected:
  void OnDragHandler(Vector2 delta) override;
};

// Rotation about an axis of the pivot, from the pointer's sweep around the pivot on screen.
class AngularInteractionDetector final : public InteractionDetector {
 public:
  class DefaultMousePointerProvider final : public IMousePointerProvider {
   public:
    Vector2 mousePosition() const override { return PlatformPointerPosition(); }
  };
  static DefaultMousePointerProvider DEFAULT_MOUSE_POINTER_PROVIDER;

  AngularInteractionDetector(Transform* pivotTrans, TransformDirection direction, SceneObject* touchableGO,
                             IInteractionProvider* interactionProvider, IMousePointerProvider* mousePointerProvider);

  Ref<Transform> pivotTrans;
  TransformDirection direction;
  IMousePointerProvider* mousePointerProvider = nullptr;

  Event<float> OnDetectRotate;  // signed degrees about detectDirection
  Vector3 detectDirection() const;

 protected:
  void OnDragHandler(Vector2 delta) override;
};

}  // namespace fs
