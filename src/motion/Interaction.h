// The interaction contracts: a drag source, a touchable part, the detectors that turn drags into
// motion, and a pointer position source.
//
// The contracts are held through raw pointers, as their implementers may be components or plain
// objects. The drag source and the touchable part carry a lifetime token, so that a holder can tell
// the other side is gone (a scene unload destroys objects in no particular order) instead of
// touching freed memory.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/Event.h"
#include "platform/core/Vector.h"

namespace fs {

class SceneObject;

// Lives and dies with the object that holds it; a copy is a new life.
class LifetimeToken {
 public:
  LifetimeToken() = default;
  LifetimeToken(const LifetimeToken&) {}
  LifetimeToken& operator=(const LifetimeToken&) { return *this; }
  std::weak_ptr<const int> watch() const { return _alive; }

 private:
  std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
};

// A drag source: the touch input controller, or a scripted source that fakes a drag.
class IInteractionProvider {
 public:
  virtual ~IInteractionProvider() = default;

  Event<SceneObject*> OnDragStart;  // the touched object, or nullptr
  Event<Vector2> OnDragEnd;         // the drag's velocity; detectors ignore it
  Event<Vector2> OnDrag;            // delta in screen pixels
  Event<> OnZoomStart;
  Event<> OnZoomEnd;

  LifetimeToken providerLifetime;
};

// A part the finger can work.
class IInteractable {
 public:
  virtual ~IInteractable() = default;

  Event<IInteractable*> OnInteractionStart;
  Event<IInteractable*> OnInteractionEnd;

  virtual IInteractionProvider* interactionProvider() const = 0;
  virtual void SetInteractionProvider(IInteractionProvider* provider) = 0;
  virtual bool isInInteraction() const = 0;
  virtual bool enableInteraction() const = 0;
  virtual void SetEnableInteraction(bool enable) = 0;

  LifetimeToken interactableLifetime;
};

// Turns the drags of one source that start on one object into motion. The bases are virtual so that
// a detector kind can be both an InteractionDetector and an ILinearInteractionDetector.
class IInteractionDetector : public virtual IInteractable {};

class ILinearInteractionDetector : public virtual IInteractionDetector {
 public:
  Event<Vector3> OnDetectLinearMove;  // world displacement along detectDirection
  virtual Vector3 detectDirection() const = 0;
};

class IMousePointerProvider {
 public:
  virtual ~IMousePointerProvider() = default;
  virtual Vector2 mousePosition() const = 0;  // screen pixels
};

using DirectionProviderDelegate = std::function<Vector3()>;

}  // namespace fs
